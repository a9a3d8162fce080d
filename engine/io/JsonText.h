#pragma once
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

// Guards for JSON that comes from outside (the preferences, a script's words).
// nlohmann's dump, copies and comparisons recurse once per level of nesting, so
// a value nested without bound would overflow the stack: check the text before
// parsing it, and describe a value in a message without serialising it whole.
namespace JsonText {

// True if brackets outside strings nest deeper than `limit` anywhere in `text`.
// One linear pass; text that is malformed otherwise is left for the parser.
bool NestedDeeperThan(std::string_view text, int limit);

// `text` without the whitespace between tokens, strings kept whole, or nothing
// if it nests deeper than `limit` (as above). The parser skips indentation a
// character at a time, and a scene file is mostly indentation. A space stays
// where two tokens would run together ("1 2"), so what did not parse still does not.
std::optional<std::string> Compact(std::string_view text, int limit);

// The value as JSON, cut to about `length` characters ("..." at the end when cut).
// Stops as soon as it has enough, so a huge or deep value costs no more than a short one.
std::string Abbreviate(const nlohmann::json& value, std::size_t length = 40);

} // namespace JsonText
