#pragma once
#include <istream>
#include <string>

class ScriptContext;
class Session;
struct ScriptLine;

// Plays a script against a session: one command a line, `#` starting a word
// starts a comment. The first failed expectation or bad command stops the run;
// Failure() then says which line and what was found instead. So does a line
// that cannot be read, or one past a sane length: never taken for the end. A script ends at
// its last line or at a `quit` line: a run that ends before (the game quits,
// --quit-after runs out) fails at the first line it did not play, unless that
// is an `expect-quit` after the game quit.
class ScriptRunner
{
public:
    ScriptRunner(Session& session, std::string script_name);
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // True when every command ran and held, or a `quit` line ended it.
    bool Run(std::istream& script);
    const std::string& Failure() const { return failure; }

private:
    bool Execute(const ScriptLine& line);
    ScriptContext Context(const ScriptLine& line);

    Session& session;
    std::string name;
    std::string failure;
    size_t log_mark = 0; // expectations look at the session's game lines from here on
    size_t ad_mark = 0;  // and at the ad service's requests from here on
    bool quit = false;
};
