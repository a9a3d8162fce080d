/*
 * Checks JsonText::Compact, which drops whitespace outside strings and refuses text nested past a
 * limit, and ParseJsonText, which must agree with nlohmann's own parser. Two of the tests hold no
 * expected values: they read each text in two ways and compare the outcomes, refusals included.
 */
#include "engine/io/JsonText.h"

#include "engine/core/EngineError.h"
#include "engine/io/FieldJson.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <optional>

using nlohmann::json;

namespace {
// A refusal becomes nullopt, so two failures compare equal even where their messages differ, as
// error positions can move once spaces are dropped.
std::optional<json> Parsed(const std::string& text)
{
    try {
        return json::parse(text);
    } catch (const json::exception&) {
        return std::nullopt;
    }
}
} // namespace

TEST(JsonText, CompactDropsTheSpaceBetweenTokensAndKeepsStringsWhole)
{
    // The escaped quote does not end the string, so the spaces around it stay.
    EXPECT_EQ(JsonText::Compact("{\n  \"a b\": [1, 2.5],\r\n\t\"c\" : \"x \\\" y\"\n}\n", 8),
              R"({"a b":[1,2.5],"c":"x \" y"})");
}

TEST(JsonText, CompactTextParsesAsTheTextDoesOrFailsAsItDoes)
{
    // Dropping every space would turn bad text into good: "[1 2]" into [12], "[tru e]" into
    // [true], "[- 1]" into [-1]. Each must go on failing.
    for (const char* text :
         {"[1 2]", "[1, 2]", "[tru e]", "[true false]", "[- 1]", "[1 .5]", "{\"a\" \"b\"}", "{\"a\": \"b\"}",
          " [ null , { } ] ", "\"open", "[\"\\\\\" ,1]", "[1e 5]", "1 ", "  ", ""}) {
        SCOPED_TRACE(text);
        const std::optional<std::string> compact = JsonText::Compact(text, 8);
        ASSERT_TRUE(compact);
        EXPECT_EQ(Parsed(*compact), Parsed(text));
    }
}

TEST(JsonText, CompactRefusesTextNestedDeeperThanTheLimit)
{
    // Two arrays and an object make three levels; the brackets inside the string do not count. In
    // the next line a real array inside the object makes the fourth.
    EXPECT_TRUE(JsonText::Compact("[[{\"a\": \"[[[[\"}]]", 3));
    EXPECT_FALSE(JsonText::Compact("[[{\"a\": [\"\"]}]]", 3));
    // If closers took the depth below zero, three of them would bring it to -3 and the four
    // openers only to 1, within the limit.
    EXPECT_FALSE(JsonText::Compact("]]][[[[", 3)) << "a stray closer hides no opener";
}

namespace {
// Each value's kind in reading order: nlohmann tells an unsigned number from a
// signed one and both from a float, which == does not.
std::string Kinds(const json& j)
{
    // The kind is nlohmann's type number, followed by those of the values inside: [1, -2] gives
    // "2,6,5" for array, unsigned and signed.
    std::string kinds = std::to_string(static_cast<int>(j.type()));
    if (j.is_structured())
        for (const json& entry : j)
            kinds += "," + Kinds(entry);
    return kinds;
}

// What nlohmann's own reader makes of `text`, or the message of its refusal, as
// the asset reader has always given them.
std::string AsNlohmannReads(const std::string& text, int limit)
{
    // Depth is checked before parsing, so text both too deep and malformed is reported as too
    // deep.
    if (!JsonText::Compact(text, limit))
        return "nested deeper than " + std::to_string(limit) + " levels";
    try {
        const json j = json::parse(text);
        return j.dump() + " " + Kinds(j);
    } catch (const json::parse_error& e) {
        // parse_error derives from json::exception, so it must be caught first. A number such as
        // 1e400 is well formed but out of range, and goes to the second handler.
        return std::string("malformed JSON: ") + e.what();
    } catch (const json::exception& e) {
        return std::string("cannot be read: ") + e.what();
    }
}

std::string AsParseJsonTextReads(const std::string& text, int limit)
{
    try {
        const json j = ParseJsonText(text, limit);
        return j.dump() + " " + Kinds(j);
    } catch (const EngineError& e) {
        // The message is returned bare, so it has to match the text built by AsNlohmannReads word
        // for word.
        return e.what();
    }
}
} // namespace

TEST(JsonText, ParseJsonTextReadsAndRefusesExactlyAsNlohmannDoes)
{
    // The long integers sit at the edges of 64 bits: 18446744073709551615 still fits unsigned, and
    // one more becomes a float, which Kinds tells apart.
    for (const std::string text : {
             R"({"a": 1, "b": -2, "c": 2.5, "e": -0.0, "f": 1e5, "g": 0, "h": 1E-2, "i": -0.5})",
             R"([-0, 0, -0e1, "-0"])",
             R"([18446744073709551615, 18446744073709551616, -9223372036854775808, -9223372036854775809])",
             R"([123456789012345678901234567890, 0.30000000000000004, 1.7976931348623157e308, 5e-324])",
             "[1e-400]",
             "[1e400]",
             R"({"a": 1, "a": [2], "b": {"a": null}})",
             R"(["\ud83d\ude00", "\u0000x", "a\\\"b\n\t\/", "\u00e9t\u00e9"])",
             R"(["\ud800"])",
             R"(["\udc00\ud800"])",
             "\xef\xbb\xbf{\"a\": true}",
             "\"\xff\"",
             "\"caf\xc3\xa9\"",
             "[1 2]",
             "{\"objects\": [",
             "{\"objects\": [\n  {\"name\": \"A\",\n   \"tag\" \"B\"}\n]}",
             "",
             "   ",
             "[tru]",
             "{\"a\":}",
             "[01]",
             "[1.]",
             "[.5]",
             "[-]",
             "[\"tab\there\"]",
             "{} []",
             "[[[[[[[[]]]]]]]]",
             "[[[[[[[[[]]]]]]]]]",
             "[[[[[[[{}]]]]]]]",
             "true",
             "null",
             "-12",
         }) {
        SCOPED_TRACE(text);
        // With a limit of 8, eight nested arrays are read and nine refused; seven arrays around an
        // object also make eight.
        EXPECT_EQ(AsParseJsonTextReads(text, 8), AsNlohmannReads(text, 8));
    }
}
