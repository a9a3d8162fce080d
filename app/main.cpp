// roadcrew: the game's executable. Plays in a window, or headless for scripts,
// tests and scene checks.
#include "app/CommandLine.h"
#include "app/ScriptRunner.h"
#include "app/Session.h"
#include "engine/core/Log.h"
#include "engine/io/StateDump.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <iostream>
#include <thread>

namespace {

std::atomic<bool> interrupted = false;

bool WriteDump(Session& session, const std::string& file)
{
    std::ofstream out(file);
    out << StateDump::Take(session.GetEngine()).dump(2) << "\n";
    if (!out)
        std::cerr << "roadcrew: cannot write the state dump to " << file << "\n";
    return static_cast<bool>(out);
}

int CheckScenes(Session& session)
{
    const std::vector<std::string> problems = session.Scenes().CheckAll();
    for (const std::string& p : problems)
        std::cerr << p << "\n";
    std::cerr << session.Scenes().BuildList().size() << " scenes checked, " << problems.size() << " problem"
              << (problems.size() == 1 ? "" : "s") << "\n";
    return problems.empty() ? 0 : 1;
}

int RunScript(Session& session, const std::string& script)
{
    std::ifstream file;
    if (script != "-") {
        file.open(script);
        if (!file) {
            std::cerr << "roadcrew: cannot read the script " << script << "\n";
            return 1;
        }
    }
    ScriptRunner runner(session, script == "-" ? "<stdin>" : script);
    if (runner.Run(script == "-" ? std::cin : file))
        return 0;
    std::cerr << runner.Failure() << "\n";
    return 1;
}

// No script: play on, paced to real time, until the time runs out or we are told to stop.
void Play(Session& session)
{
    std::signal(SIGINT, [](int) { interrupted = true; });
    std::signal(SIGTERM, [](int) { interrupted = true; });
    const auto frame = std::chrono::duration<double>(session.FrameSeconds());
    auto next = std::chrono::steady_clock::now();
    while (!session.QuitRequested() && !interrupted) {
        session.Frame();
        next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(frame);
        std::this_thread::sleep_until(next);
    }
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (std::optional<int> status = ParseCommandLine(argc, argv, options))
        return *status;
    Log::SetLevel(options.log_level);
    if (!options.headless && !options.check_scenes)
        std::cerr << "roadcrew: the window is not built yet; running headless\n";

    try {
        Session session(options);
        if (options.check_scenes)
            return CheckScenes(session);
        session.Begin(options);
        int status = 0;
        if (!options.script.empty()) {
            status = RunScript(session, options.script);
        } else if (options.headless && options.quit_after) {
            while (!session.QuitRequested())
                session.Frame();
        } else {
            Play(session);
        }
        if (!options.dump_state.empty() && !WriteDump(session, options.dump_state))
            status = status ? status : 1;
        return status;
    } catch (const std::exception& e) {
        std::cerr << "roadcrew: " << e.what() << "\n";
        return 1;
    }
}
