/*
 * Sends each line to the listeners first, and then writes it out if its level is high enough and
 * no capture is in force. LogCapture relies on that order: it is a listener that also mutes the
 * output, so it still receives what it silences. Listeners, level and mute count live in one
 * shared state.
 */
#include "engine/core/Log.h"

#include "engine/core/Engine.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

namespace {

struct LogState
{
    std::map<int, Log::Listener> listeners;
    int next_id = 1;
    int mute = 0; // captures in force
    bool echo = true;
    LogLevel level = LogLevel::Warning;
    std::shared_ptr<spdlog::logger> engine;
};

LogState& State()
{
    static LogState state;
    if (!state.engine) {
        // The logger's own default level is info, so it lets through all three levels sent to it
        // and Writes alone decides.
        state.engine =
            std::make_shared<spdlog::logger>("engine", std::make_shared<spdlog::sinks::stderr_sink_st>());
        state.engine->set_pattern("[%l] %v");
    }
    return state;
}

void Notify(LogLevel level, std::string_view text)
{
    // A listener may remove itself while being called.
    auto listeners = State().listeners;
    // Called in order of id; a listener added during the round first hears the next line.
    for (const auto& [id, listener] : listeners)
        listener(level, text);
}

bool Writes(LogLevel level)
{
    const LogState& s = State();
    // A count rather than a flag, so with nested captures output returns only when the last one
    // ends.
    return s.mute == 0 && level >= s.level;
}

} // namespace

void Log::Debug(std::string_view text)
{
    Notify(LogLevel::Debug, text);
    if (State().echo && Writes(LogLevel::Debug)) {
        // Lines logged while no engine exists show time zero.
        const double time = Engine::Exists() ? Engine::Current().Clock().game_time : 0.0;
        fmt::print(stdout, "[{:8.3f}] {}\n", time, text);
    }
}

void Log::Info(std::string_view text)
{
    Notify(LogLevel::Info, text);
    if (Writes(LogLevel::Info))
        State().engine->info("{}", text);
}

void Log::Warning(std::string_view text)
{
    Notify(LogLevel::Warning, text);
    if (Writes(LogLevel::Warning))
        State().engine->warn("{}", text);
}

void Log::Error(std::string_view text)
{
    Notify(LogLevel::Error, text);
    if (Writes(LogLevel::Error))
        State().engine->error("{}", text);
}

int Log::AddListener(Listener listener)
{
    LogState& s = State();
    s.listeners.emplace(s.next_id, std::move(listener));
    // Ids only count up, so a removed listener's id is not handed out again.
    return s.next_id++;
}

void Log::RemoveListener(int id)
{
    State().listeners.erase(id);
}

void Log::SetEcho(bool echo)
{
    State().echo = echo;
}

void Log::SetLevel(LogLevel level)
{
    State().level = level;
}

LogLevel Log::Level()
{
    return State().level;
}

LogCapture::LogCapture()
{
    ++State().mute;
    id = Log::AddListener([this](LogLevel level, std::string_view text) {
        (level <= LogLevel::Info ? lines : errors).emplace_back(text);
    });
}

LogCapture::~LogCapture()
{
    // The listener holds this object's address, so it is removed before the line vectors are
    // destroyed.
    Log::RemoveListener(id);
    --State().mute;
}

bool LogCapture::Contains(std::string_view text) const
{
    // Looks for the text within single debug and info lines; warnings and errors are searched by
    // HasErrorContaining.
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

bool LogCapture::HasErrorContaining(std::string_view text) const
{
    return std::any_of(errors.begin(), errors.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
}
