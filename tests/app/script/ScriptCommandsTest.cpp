/*
 * Holds the README's command list and the script command table to each other, and checks the
 * table's own consistency. ReadmeCommands reads the README from the source tree at run time and
 * boils it down to a set of names. The first test compares that set with ScriptCommands() in both
 * directions, while the second looks only at the table's rows.
 */
#include "app/script/ScriptCommands.h"

#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

// The commands the README names in its list: the first paragraph of its
// "## Scripts" section, each `backquoted` span that starts with a command's word.
std::set<std::string> ReadmeCommands()
{
    std::ifstream file(ROADCREW_SOURCE_DIR "/README.md");
    std::stringstream text;
    text << file.rdbuf();
    const std::string readme = text.str();
    const size_t heading = readme.find("\n## Scripts\n");
    if (heading == std::string::npos)
        return {};
    // Skips blank lines after the heading. With no later blank line, the count is still larger
    // than what remains, so substr takes the rest of the text.
    const size_t from = readme.find_first_not_of('\n', heading + std::string("\n## Scripts\n").size());
    const std::string list = readme.substr(from, readme.find("\n\n", from) - from);

    std::set<std::string> names;
    static const std::regex kSpan("`([^`]*)`"), kCommand("[a-z]+(-[a-z]+)*");
    for (auto it = std::sregex_iterator(list.begin(), list.end(), kSpan); it != std::sregex_iterator();
         ++it) {
        const std::string span = (*it)[1];
        // A span without a space gives npos, which keeps the whole span; `some-word 5` gives
        // `some-word`.
        const std::string word = span.substr(0, span.find(' '));
        if (std::regex_match(word, kCommand))
            names.insert(word);
    }
    return names;
}

} // namespace

TEST(ScriptCommands, TheReadmeListsExactlyTheCommandsOfTheTable)
{
    const std::set<std::string> readme = ReadmeCommands();
    // An unreadable file or an absent heading also yields an empty set, so stop here instead of
    // reporting each command as missing.
    ASSERT_FALSE(readme.empty()) << "no command list under \"## Scripts\" in " ROADCREW_SOURCE_DIR
                                    "/README.md";
    for (const ScriptCommand& command : ScriptCommands())
        EXPECT_TRUE(readme.contains(std::string(command.name)))
            << command.name << " is missing from the README";
    for (const std::string& name : readme)
        EXPECT_NE(FindScriptCommand(name), nullptr)
            << "the README names " << name << ", which scripts do not have";
}

TEST(ScriptCommands, EachNameIsUniqueAndStartsItsUsage)
{
    std::set<std::string_view> seen;
    for (const ScriptCommand& command : ScriptCommands()) {
        SCOPED_TRACE(command.name);
        EXPECT_TRUE(seen.insert(command.name).second);
        // The added space keeps a longer word that merely begins with the name from passing.
        EXPECT_TRUE(command.usage == command.name ||
                    command.usage.starts_with(std::string(command.name) + " "));
        EXPECT_LE(command.args.min, command.args.max);
        // Compares addresses, so the lookup must return the table's own row, not an equal copy.
        EXPECT_EQ(FindScriptCommand(command.name), &command);
    }
}
