/*
 * Keeps two process-wide registries: reset functions, run in the order they were registered, and
 * named values reached through a reader and an optional writer.
 */
#include "engine/core/StaticState.h"

#include "engine/core/Input.h"
#include "engine/core/Random.h"

#include <map>
#include <vector>

namespace {
struct Exposed
{
    std::function<FieldValue()> read;
    std::function<void(const FieldValue&)> write;
};

std::vector<std::function<void()>>& Resets()
{
    // Built on first use, so static initialisers in other files can register in whatever order
    // they run.
    static std::vector<std::function<void()>> resets;
    return resets;
}

std::map<std::string, Exposed, std::less<>>& Values()
{
    static std::map<std::string, Exposed, std::less<>> values;
    return values;
}
} // namespace

void StaticState::Register(std::function<void()> reset)
{
    Resets().push_back(std::move(reset));
}

void StaticState::ResetAll()
{
    Random::Reset();
    Input::Reset();
    for (const auto& reset : Resets())
        reset();
}

void StaticState::Expose(std::string name, std::function<FieldValue()> read,
                         std::function<void(const FieldValue&)> write)
{
    // Exposing a name again replaces its earlier reader and writer.
    Values()[std::move(name)] = {std::move(read), std::move(write)};
}

std::optional<FieldValue> StaticState::Read(std::string_view name)
{
    auto it = Values().find(name);
    if (it == Values().end())
        return std::nullopt;
    return it->second.read();
}

bool StaticState::Write(std::string_view name, const FieldValue& value)
{
    auto it = Values().find(name);
    if (it == Values().end() || !it->second.write)
        return false;
    // The writer may still ignore the value, as ExposeVariable's does for another type; the result
    // is true all the same.
    it->second.write(value);
    return true;
}

std::vector<std::string> StaticState::ExposedNames()
{
    std::vector<std::string> names;
    for (const auto& [name, value] : Values())
        names.push_back(name);
    return names;
}
