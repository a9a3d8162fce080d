/*
 * Reads script words as JSON values and compares them with what the game holds. ValueOf tries the
 * narrowest reading first, from int through number, true or false, null and JSON down to plain
 * text, and Same then allows for rounding between the two sides.
 */
#include "app/script/ScriptValues.h"

#include "engine/core/EngineError.h"
#include "engine/io/JsonText.h"

#include <charconv>
#include <cmath>

using nlohmann::json;

namespace script {

namespace {
constexpr int kMaxDepth = 64;
}

std::optional<double> ParseNumber(const std::string& text)
{
    double value;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up, so 12px is no number. from_chars also reads inf and nan,
    // which the isfinite test turns away.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool IsIntegral(const std::string& text)
{
    int value;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

json ValueOf(const std::string& text, bool quoted)
{
    if (!quoted) {
        // IsIntegral has shown that the text fits an int, so stoi cannot throw. 3000000000 does
        // not fit and becomes a double below.
        if (IsIntegral(text))
            return std::stoi(text);
        if (auto n = ParseNumber(text))
            return *n;
        if (text == "true" || text == "false")
            return text == "true";
        if (text == "null")
            return nullptr;
        if (!text.empty() && (text[0] == '[' || text[0] == '{')) {
            // A parsed value is copied and described recursively: refuse deep text unparsed.
            if (JsonText::NestedDeeperThan(text, kMaxDepth))
                throw EngineError("expects a value nested at most " + std::to_string(kMaxDepth) +
                                  " levels deep, not " + text.substr(0, 37) + "...");
            try {
                return json::parse(text);
            } catch (const json::parse_error&) {
                // not JSON after all: the word is text
            } catch (const json::out_of_range&) {
                throw EngineError("expects numbers a double can hold, not " + text.substr(0, 37) +
                                  (text.size() > 37 ? "..." : ""));
            }
        }
    }
    return text;
}

bool Same(const json& found, const json& expected)
{
    if (found.is_number() && expected.is_number()) {
        const double a = found.get<double>(), b = expected.get<double>();
        // The margin scales with the expected value but never drops under 1e-4: for 200 it is
        // 0.02, for 0 it is 0.0001.
        return std::abs(a - b) <= 1e-4 * std::max(1.0, std::abs(b));
    }
    if (found.is_array() && expected.is_array()) {
        if (found.size() != expected.size())
            return false;
        for (size_t i = 0; i < found.size(); ++i)
            if (!Same(found[i], expected[i]))
                return false;
        return true;
    }
    // Objects end up here and are compared exactly, the numbers inside them included; so are
    // values of different kinds, so the text 3 does not equal the number 3.
    return found == expected;
}

} // namespace script
