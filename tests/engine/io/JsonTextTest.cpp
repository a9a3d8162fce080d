/*
 * Checks that JsonText::Compact strips the space between JSON tokens without changing what the
 * text means to a parser, and gives no result when the nesting exceeds the limit passed to it.
 */
#include "engine/io/JsonText.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <optional>

using nlohmann::json;

namespace {
// Maps a parse failure to nullopt, so two texts that both fail compare equal.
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
    EXPECT_EQ(JsonText::Compact("{\n  \"a b\": [1, 2.5],\r\n\t\"c\" : \"x \\\" y\"\n}\n", 8),
              R"({"a b":[1,2.5],"c":"x \" y"})");
}

TEST(JsonText, CompactTextParsesAsTheTextDoesOrFailsAsItDoes)
{
    // Dropping a space must not mend broken text: "[1 2]" may not become [12], nor "[- 1]" become
    // [-1].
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
    // Brackets inside a string do not count, so this is 3 deep; the next is 4. In the last,
    // letting the depth fall to -3 would make four openers look like 1.
    EXPECT_TRUE(JsonText::Compact("[[{\"a\": \"[[[[\"}]]", 3));
    EXPECT_FALSE(JsonText::Compact("[[{\"a\": [\"\"]}]]", 3));
    EXPECT_FALSE(JsonText::Compact("]]][[[[", 3)) << "a stray closer hides no opener";
}
