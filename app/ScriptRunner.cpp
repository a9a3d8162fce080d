/*
 * Reads a script line by line, finds each command in the table and runs it, stopping at the first
 * failure. The runner's failure text, marks and quit flag are handed to a fresh ScriptContext for
 * each line, so they carry over between commands.
 */
#include "app/ScriptRunner.h"

#include "app/Session.h"
#include "app/script/ScriptCommands.h"
#include "app/script/ScriptContext.h"
#include "app/script/ScriptLineReader.h"
#include "engine/core/EngineError.h"

ScriptRunner::ScriptRunner(Session& session, std::string script_name)
    : session(session), name(std::move(script_name))
{
}

bool ScriptRunner::Run(std::istream& script)
{
    std::string text;
    // Lines that hold no command are counted too, so the number matches the script as an editor
    // shows it.
    for (int number = 1; std::getline(script, text); ++number) {
        const std::optional<ScriptLine> line = ReadScriptLine(number, text);
        if (!line)
            continue;
        if (!Execute(*line))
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
    // Both bounds are inclusive, and the test comes before the command runs, so a command can rely
    // on its number of arguments.
    if (count < command->args.min || count > command->args.max)
        return ctx.Fail("expects " +
                        std::string(command->expects.empty() ? command->usage : command->expects));
    try {
        return command->run(ctx);
    } catch (const EngineError& e) {
        return ctx.Fail(e.what()); // a word that reads as no argument: [1], or text nested too deep
    }
}
