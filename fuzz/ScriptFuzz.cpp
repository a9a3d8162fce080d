// Reads one text as a script the way the runner does, without a session: each
// line split into its command and words, the command looked up and its count of
// words checked, and every word read as a value. Words that read as no value
// raise EngineError, which the runner turns into the line's failure.
#include "app/script/ScriptCommands.h"
#include "app/script/ScriptLineReader.h"
#include "app/script/ScriptValues.h"
#include "engine/core/EngineError.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
    std::string text;
    for (int number = 1; ReadScriptText(script, text) == ScriptRead::Line; ++number) {
        const std::optional<ScriptLine> line = ReadScriptLine(number, text);
        if (!line)
            continue;
        if (const ScriptCommand* command = FindScriptCommand(line->command))
            (void)(line->args.size() >= command->args.min && line->args.size() <= command->args.max);
        for (const std::string& word : line->args) {
            (void)script::ParseNumber(word);
            (void)script::IsIntegral(word);
            try {
                const nlohmann::json value = script::ValueOf(word, false);
                (void)script::Same(value, value);
                // Text words are never written back out; invalid UTF-8 in them is kept.
                (void)value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            } catch (const EngineError&) {
            }
        }
    }
    return 0;
}
