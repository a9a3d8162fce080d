/*
 * Plays a script line by line against a session. Run reads a line and parses it, then Execute
 * looks up its command, checks the argument count and runs it. What must outlast a line, such as
 * the marks, the failure text and the quit flag, lives in the runner and is handed to each line's
 * new context.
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
    for (int number = 1;; ++number) {
        // Reaching the end is a pass even if the last command made the session quit, since the
        // quit check below needs a further line.
        if (const ScriptRead read = ReadScriptText(script, text); read != ScriptRead::Line) {
            if (read == ScriptRead::End)
                return true;
            failure = name + ":" + std::to_string(number) + ": " +
                      (read == ScriptRead::TooLong
                           ? "the line runs past the " + std::to_string(kMaxScriptLineBytes) +
                                 " bytes a line may have"
                           : std::string("the script cannot be read from this line on"));
            return false;
        }
        const std::optional<ScriptLine> line = ReadScriptLine(number, text);
        // Skipped before the quit check, so lines without a command may follow the game's quit;
        // they still count in the line number.
        if (!line)
            continue;
        // The run ended before the script: only the line that expects the game's quit may follow it.
        if (session.QuitRequested() && !(session.GameQuit() && line->command == "expect-quit"))
            return Context(*line).Fail(
                session.GameQuit()
                    ? "not played: the game quit before this line (a script that means it to quit ends with "
                      "expect-quit)"
                    : "not played: --quit-after ran out before this line");
        if (!Execute(*line))
            return false;
        if (quit)
            return true;
    }
}

ScriptContext ScriptRunner::Context(const ScriptLine& line)
{
    return ScriptContext(session, name, line, failure, log_mark, ad_mark, quit);
}

bool ScriptRunner::Execute(const ScriptLine& line)
{
    ScriptContext ctx = Context(line);
    const ScriptCommand* command = FindScriptCommand(line.command);
    if (!command)
        return ctx.Fail("unknown command \"" + line.command + "\"");
    const size_t count = line.args.size();
    // Both bounds are inclusive: with min 1 and max 2, none or three arguments are refused before
    // the command runs.
    if (count < command->args.min || count > command->args.max)
        return ctx.Fail("expects " +
                        std::string(command->expects.empty() ? command->usage : command->expects));
    try {
        return command->run(ctx);
    } catch (const EngineError& e) {
        return ctx.Fail(e.what()); // a word that reads as no argument: [1], or text nested too deep
    }
}
