#pragma once
#include "engine/core/FieldValue.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Process-wide state the game keeps (the play state shared across scenes, the
// random generator) registers how to put itself back to its start values, so that
// every engine run, and every test, starts clean. Values scripts and state dumps
// may read (and the command line may set) are exposed here by name, such as
// "DataStorage.current_level".
class StaticState
{
public:
    static void Register(std::function<void()> reset);
    static void ResetAll();

    static void Expose(std::string name, std::function<FieldValue()> read,
                       std::function<void(const FieldValue&)> write = {});
    // A plain variable (an int, a bool...), read as it is and written only with a
    // value of its own type.
    template <class T> static void ExposeVariable(std::string name, T& variable)
    {
        Expose(
            std::move(name), [&variable] { return FieldValue{variable}; },
            [&variable](const FieldValue& v) {
                if (const T* value = std::get_if<T>(&v.value))
                    variable = *value;
            });
    }
    static std::optional<FieldValue> Read(std::string_view name);
    // False when no such value is exposed or it cannot be written.
    static bool Write(std::string_view name, const FieldValue& value);
    static std::vector<std::string> ExposedNames();
};
