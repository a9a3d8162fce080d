#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

// The player's stored preferences: typed integer, float and string keys, read with
// a default when absent. Every write that changes a value is durable at once (one
// that changes nothing does not touch the disk): the whole store goes to a
// temporary file of this process's own that is flushed to disk and renamed over
// the old one, and the folder is flushed (DataFile), so a crash at any moment
// leaves the old state or the new one, complete, and two processes saving at once
// never tear the file. A store file that cannot be used (empty, cut short,
// malformed, over 1 MiB, nested deep, not a plain file) never stops the game: the
// defaults are used, one warning names the file, and the bad file is kept beside
// it under another name. A value its key cannot take exactly
// (an int key is int32, a float key a finite float; a string for a number), or a
// number outside the range the game gives its key, is a bad value: a warning
// naming the file and the key, the key's default, and the file kept aside once and
// saved again without it.
//
// Process-wide, as the game's static accessors expect. Until Open is called the
// store lives in memory only (tests, tools).
class Preferences
{
public:
    static constexpr const char* kFileName = "preferences.json";

    using Value = std::variant<int, float, std::string>;

    // Reads the store in `folder` (made if missing). Unwritable: warns and keeps
    // working in memory.
    static void Open(const std::filesystem::path& folder);
    static void Close(); // back to an empty store in memory
    static std::filesystem::path File();
    // Durable writes of the file since Open. A Set of the value already stored
    // writes nothing.
    static int Writes();
    // Why the store cannot keep the player's data (its folder cannot be made, a
    // save failed), once after Open: the game tells the player, the log has it all.
    static std::optional<std::string> TakeUnkeptReason();

    // What a numeric key can mean, for the process: a number the file holds
    // outside low..high is a bad value when the key is read. Values the game sets
    // are its own affair.
    static void SetRange(std::string_view key, double low, double high);

    // A number reads in the other numeric type if it holds it exactly (2.0 as 2).
    static int GetInt(std::string_view key, int fallback = 0);
    static float GetFloat(std::string_view key, float fallback = 0);
    static std::string GetString(std::string_view key, std::string_view fallback = {});
    static bool HasKey(std::string_view key);
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);

    static const std::map<std::string, Value, std::less<>>& All();
};
