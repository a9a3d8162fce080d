#pragma once
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

enum class LogLevel
{
    Info,    // the game's own debug lines
    Warning, // engine warnings
    Error    // engine errors
};

// The game's debug lines (one information level, one line per call) go to
// standard output with the game time in front; engine warnings and errors go
// through spdlog to standard error. Listeners see every line without its prefix:
// tests capture them and scripts wait for them.
class Log
{
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);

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

    // Game lines on standard output; on by default.
    static void SetEcho(bool echo);
    // The least level written out (listeners see everything).
    static void SetLevel(LogLevel level);
};

// Collects every line logged while it exists, and keeps them off the terminal.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return lines; }   // game lines
    const std::vector<std::string>& Errors() const { return errors; } // warnings and errors
    bool Contains(std::string_view text) const;
    bool HasErrorContaining(std::string_view text) const;

private:
    int id;
    std::vector<std::string> lines;
    std::vector<std::string> errors;
};
