#pragma once
#include "app/script/ScriptContext.h"

#include <cstddef>
#include <istream>
#include <optional>
#include <string>

// Splits one line of a script into its command and words: `#` outside quotes,
// at the start of a word, starts a comment, "double quoted" words keep their
// blanks, a trailing \r is dropped. Nothing for a blank or comment-only line.
std::optional<ScriptLine> ReadScriptLine(int number, std::string text);

// What came of reading the next line of a script.
enum class ScriptRead
{
    Line,    // `text` holds it, without its end of line
    End,     // the script has no more lines
    TooLong, // the line runs past kMaxScriptLineBytes (/dev/zero has no end of line)
    Failed   // the stream could not be read
};
inline constexpr std::size_t kMaxScriptLineBytes = 1 << 20; // a 400 KB argument is tested for

// Reads one line of at most kMaxScriptLineBytes: a failed read or an endless line
// is said so, never taken for the end of the script.
ScriptRead ReadScriptText(std::istream& in, std::string& text);
