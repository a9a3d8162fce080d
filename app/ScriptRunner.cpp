#include "app/ScriptRunner.h"

#include "app/Session.h"
#include "app/script/ScriptCommands.h"
#include "app/script/ScriptContext.h"
#include "engine/core/EngineError.h"

namespace {

// Splits on blanks; "double quoted" words keep their blanks.
std::vector<std::string> Words(std::string_view text)
{
    std::vector<std::string> words;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ' || text[i] == '\t') {
            ++i;
            continue;
        }
        std::string word;
        if (text[i] == '"') {
            const size_t end = text.find('"', i + 1);
            word = std::string(text.substr(i + 1, end == std::string_view::npos ? end : end - i - 1));
            i = end == std::string_view::npos ? text.size() : end + 1;
        } else {
            const size_t end = text.find_first_of(" \t", i);
            word = std::string(text.substr(i, end == std::string_view::npos ? end : end - i));
            i = end == std::string_view::npos ? text.size() : end;
        }
        words.push_back(std::move(word));
    }
    return words;
}

std::string StripComment(const std::string& line)
{
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else if (line[i] == '#' && !quoted)
            return line.substr(0, i);
    }
    return line;
}

} // namespace

ScriptRunner::ScriptRunner(Session& session, std::string script_name)
    : session(session), name(std::move(script_name))
{
}

bool ScriptRunner::Run(std::istream& script)
{
    std::string text;
    for (int number = 1; std::getline(script, text); ++number) {
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        const std::string command_text = StripComment(text);
        std::vector<std::string> words = Words(command_text);
        if (words.empty())
            continue;
        ScriptLine line{number, command_text, words.front(), {words.begin() + 1, words.end()}};
        while (!line.text.empty() && (line.text.back() == ' ' || line.text.back() == '\t'))
            line.text.pop_back();
        if (!Execute(line))
            return false;
        if (quit || session.QuitRequested())
            return true;
    }
    return true;
}

bool ScriptRunner::Execute(const ScriptLine& line)
{
    ScriptContext ctx(session, name, line, failure, log_mark, ad_mark, quit);
    const ScriptCommand* command = FindScriptCommand(line.command);
    if (!command)
        return ctx.Fail("unknown command \"" + line.command + "\"");
    const size_t count = line.args.size();
    if (count < command->args.min || count > command->args.max)
        return ctx.Fail("expects " +
                        std::string(command->expects.empty() ? command->usage : command->expects));
    try {
        return command->run(ctx);
    } catch (const EngineError& e) {
        return ctx.Fail(e.what()); // a word that reads as no argument: [1], or text nested too deep
    }
}
