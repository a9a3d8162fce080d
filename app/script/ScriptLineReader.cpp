#include "app/script/ScriptLineReader.h"

#include <string_view>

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
            // A quote opens a quoted word only at the word's start: ab"c d" gives ab"c and d".
            // Without a closing quote the word runs to the end of the line, and "" gives an empty
            // word.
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

// A `#` inside a word is part of it: the second of two siblings named OldRoad is OldRoad#2.
std::string StripComment(const std::string& line)
{
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else if (line[i] == '#' && !quoted && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t'))
            return line.substr(0, i);
    }
    return line;
}

} // namespace

std::optional<ScriptLine> ReadScriptLine(int number, std::string text)
{
    if (!text.empty() && text.back() == '\r')
        text.pop_back();
    std::string command_text = StripComment(text);
    std::vector<std::string> words = Words(command_text);
    if (words.empty())
        return std::nullopt;
    ScriptLine line{number, std::move(command_text), words.front(), {words.begin() + 1, words.end()}};
    // Drops the blanks that stood before a comment, so they do not show up in failure messages.
    while (!line.text.empty() && (line.text.back() == ' ' || line.text.back() == '\t'))
        line.text.pop_back();
    return line;
}

ScriptRead ReadScriptText(std::istream& in, std::string& text)
{
    text.clear();
    std::streambuf* buffer = in.rdbuf();
    if (!buffer)
        return ScriptRead::Failed;
    try {
        // Straight from the buffer: a stream would take a read error for the end.
        for (bool any = false;; any = true) {
            const int c = buffer->sbumpc();
            if (c == std::char_traits<char>::eof())
                return any ? ScriptRead::Line : ScriptRead::End;
            if (c == '\n')
                return ScriptRead::Line;
            if (text.size() == kMaxScriptLineBytes)
                return ScriptRead::TooLong;
            text.push_back(static_cast<char>(c));
        }
    } catch (const std::exception&) {
        return ScriptRead::Failed; // a file stream's read error, or no memory left for the line
    }
}
