#include "engine/io/JsonText.h"

#include <algorithm>
#include <cstring>

using nlohmann::json;

namespace JsonText {

bool NestedDeeperThan(std::string_view text, int limit)
{
    return !Compact(text, limit);
}

namespace {
// A character of a number or a literal, which a space keeps apart from the next.
bool InWord(char c)
{
    return std::string_view(" \n\r\t{}[],:\"").find(c) == std::string_view::npos;
}
} // namespace

// A scene file is most of a megabyte, and two thirds of it indentation: runs
// of spaces and whole strings are passed over at once, into a buffer as long as
// the text (it only shrinks).
std::optional<std::string> Compact(std::string_view text, int limit)
{
    std::string out(text.size(), '\0');
    char* to = out.data();
    const char* at = text.data();
    const char* const end = at + text.size();
    int depth = 0;
    while (at < end) {
        const char c = *at;
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
            for (++at; at < end && (*at == ' ' || *at == '\n' || *at == '\r' || *at == '\t');)
                if (end - at >= 8 && std::memcmp(at, "        ", 8) == 0) // indentation, eight at a time
                    at += 8;
                else
                    ++at;
            if (at < end && InWord(*at) && to != out.data() && InWord(to[-1]))
                *to++ = ' ';
            continue;
        }
        if (c == '"') {
            // The closing quote is the first one after an even run of backslashes.
            const char* close = at + 1;
            for (;;) {
                close = static_cast<const char*>(std::memchr(close, '"', static_cast<size_t>(end - close)));
                if (!close) {
                    close = end;
                    break;
                }
                const char* slashes = close;
                while (slashes > at + 1 && slashes[-1] == '\\')
                    --slashes;
                const bool escaped = (close - slashes) % 2 == 1;
                ++close;
                if (!escaped)
                    break;
            }
            to = std::copy(at, close, to);
            at = close;
            continue;
        }
        if (c == '[' || c == '{') {
            if (++depth > limit)
                return std::nullopt;
        } else if (c == ']' || c == '}') {
            depth = std::max(0, depth - 1); // never below zero: a stray closer must not hide openers after it
        }
        *to++ = c;
        ++at;
    }
    out.resize(static_cast<size_t>(to - out.data()));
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
