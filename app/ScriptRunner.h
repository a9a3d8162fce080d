#pragma once
#include <istream>
#include <string>

class Session;
struct ScriptLine;

// Plays a script against a session: one command a line, `#` starts a comment.
// The first failed expectation or bad command stops the run; Failure() then says
// which line and what was found instead.
class ScriptRunner
{
public:
    ScriptRunner(Session& session, std::string script_name);
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // True when every command ran and held (or `quit` or --quit-after ended it).
    bool Run(std::istream& script);
    const std::string& Failure() const { return failure; }

private:
    bool Execute(const ScriptLine& line);

    Session& session;
    std::string name;
    std::string failure;
    size_t log_mark = 0; // expectations look at the session's game lines from here on
    size_t ad_mark = 0;  // and at the ad service's requests from here on
    bool quit = false;
};
