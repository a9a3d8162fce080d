#include "engine/io/JsonText.h"

#include <algorithm>

using nlohmann::json;

namespace JsonText {

bool NestedDeeperThan(std::string_view text, int limit)
{
    return !Compact(text, limit);
}

namespace {
bool IsSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

// A character of a number or a literal, which a space keeps apart from the next.
bool InWord(char c)
{
    return !IsSpace(c) && c != '{' && c != '}' && c != '[' && c != ']' && c != ',' && c != ':' && c != '"';
}
} // namespace

std::optional<std::string> Compact(std::string_view text, int limit)
{
    std::string out;
    out.reserve(text.size());
    int depth = 0;
    bool gap = false; // whitespace left out since the last character kept
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (IsSpace(c)) {
            gap = true;
            continue;
        }
        if (c == '"') {
            size_t end = i + 1;
            while (end < text.size() && text[end] != '"')
                end += text[end] == '\\' ? 2 : 1;
            end = std::min(end + 1, text.size());
            out.append(text, i, end - i);
            i = end - 1;
        } else {
            if (c == '[' || c == '{') {
                if (++depth > limit)
                    return std::nullopt;
            } else if (c == ']' || c == '}') {
                // Never below zero: a stray closer must not hide openers after it.
                depth = std::max(0, depth - 1);
            } else if (gap && InWord(c) && !out.empty() && InWord(out.back())) {
                out += ' ';
            }
            out += c;
        }
        gap = false;
    }
    return out;
}

namespace {

std::string Quoted(const std::string& text, std::size_t length)
{
    return json(text.substr(0, length)).dump(-1, ' ', false, json::error_handler_t::replace);
}

// Each level writes its opening bracket before going down, so the recursion is
// no deeper than `length`, whatever the value's depth.
void Append(std::string& out, const json& value, std::size_t length)
{
    if (out.size() > length)
        return;
    if (value.is_array() || value.is_object()) {
        out += value.is_array() ? '[' : '{';
        bool first = true;
        for (auto it = value.begin(); it != value.end() && out.size() <= length; ++it) {
            out += first ? "" : ",";
            first = false;
            if (value.is_object())
                out += Quoted(it.key(), length) + ":";
            Append(out, *it, length);
        }
        out += value.is_array() ? ']' : '}';
    } else if (value.is_string()) {
        out += Quoted(value.get_ref<const std::string&>(), length);
    } else {
        out += value.dump();
    }
}

} // namespace

std::string Abbreviate(const json& value, std::size_t length)
{
    std::string out;
    Append(out, value, length);
    return out.size() > length ? out.substr(0, length - 3) + "..." : out;
}

} // namespace JsonText
