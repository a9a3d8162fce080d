#pragma once
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

enum class LogLevel
{
    Debug,   // the game's own debug lines
    Info,    // what a player may like to know (a pad plugged in)
    Warning, // something is not as it should be, and the game plays on
    Error    // engine errors
};

// The game's debug lines go to standard output with the game time in front; the
// other levels go through spdlog to standard error with their level's name. Only
// lines at the level set or above are written out (warnings and errors unless
// told), but listeners see every line without its prefix, whatever is written:
// tests capture them and scripts wait for them.
class Log
{
public:
    static void Debug(std::string_view text);
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);

    template <class... Args> static void Debug(fmt::format_string<Args...> format, Args&&... args)
    {
        Debug(std::string_view(fmt::format(format, std::forward<Args>(args)...)));
    }
    template <class... Args> static void Info(fmt::format_string<Args...> format, Args&&... args)
    {
        Info(std::string_view(fmt::format(format, std::forward<Args>(args)...)));
    }
    template <class... Args> static void Warning(fmt::format_string<Args...> format, Args&&... args)
    {
        Warning(std::string_view(fmt::format(format, std::forward<Args>(args)...)));
    }
    template <class... Args> static void Error(fmt::format_string<Args...> format, Args&&... args)
    {
        Error(std::string_view(fmt::format(format, std::forward<Args>(args)...)));
    }

    using Listener = std::function<void(LogLevel, std::string_view)>;
    static int AddListener(Listener listener);
    static void RemoveListener(int id);

    // Debug lines on standard output, when their level is written; on by default.
    static void SetEcho(bool echo);
    // The least level written out, warnings unless told (listeners see everything).
    static void SetLevel(LogLevel level);
    static LogLevel Level();
};

// Collects every line logged while it exists, and keeps them off the terminal.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return lines; }   // debug and info lines
    const std::vector<std::string>& Errors() const { return errors; } // warnings and errors
    bool Contains(std::string_view text) const;
    bool HasErrorContaining(std::string_view text) const;

private:
    int id;
    std::vector<std::string> lines;
    std::vector<std::string> errors;
};
