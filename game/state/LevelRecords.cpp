/*
 * Counts the level records by taking the file through a chain of checks: the bounded read, the
 * nesting depth, the parse and the shape of the list. The first check that fails puts its reason
 * in why and returns nothing; on success why is left as it was.
 */
#include "game/state/LevelRecords.h"

#include "engine/io/DataFile.h"
#include "engine/io/JsonText.h"
#include "game/Names.h"

#include <nlohmann/json.hpp>

namespace {
constexpr std::uintmax_t kMaxFileBytes = 4u << 20; // the shipped records are a few kilobytes
constexpr int kMaxDepth = 16;                      // a record's lists nest three deep
} // namespace

std::optional<int> CountLevelRecords(const std::filesystem::path& assets, std::string& why)
{
    const DataFile::Contents contents = DataFile::Read(assets / "levels.json", kMaxFileBytes);
    if (contents.status != DataFile::Contents::Status::Read) {
        why = contents.status == DataFile::Contents::Status::Missing ? "there is no such file" : contents.why;
        return std::nullopt;
    }
    // Works on the raw text, so input nested too deeply is refused before the parser has to follow
    // it down.
    if (JsonText::NestedDeeperThan(contents.text, kMaxDepth)) {
        why = "the file is nested deeper than " + std::to_string(kMaxDepth) + " levels";
        return std::nullopt;
    }
    // With exceptions turned off, malformed text gives a discarded value, which the next test
    // turns into a reason.
    const nlohmann::json records = nlohmann::json::parse(contents.text, nullptr, false);
    if (records.is_discarded() || !records.is_object()) {
        why = "the file is not a JSON object";
        return std::nullopt;
    }
    const auto levels = records.find("levels");
    if (levels == records.end() || !levels->is_array() || levels->empty() ||
        levels->size() > static_cast<size_t>(kMaxLevelCount)) {
        why = "its \"levels\" is not a list of 1 to " + std::to_string(kMaxLevelCount) + " records";
        return std::nullopt;
    }
    return static_cast<int>(levels->size());
}
