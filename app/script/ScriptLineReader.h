#pragma once
#include "app/script/ScriptContext.h"

#include <optional>
#include <string>

// Splits one line of a script into its command and words: `#` outside quotes,
// at the start of a word, starts a comment, "double quoted" words keep their
// blanks, a trailing \r is dropped. Nothing for a blank or comment-only line.
std::optional<ScriptLine> ReadScriptLine(int number, std::string text);
