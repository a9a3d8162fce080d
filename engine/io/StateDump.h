#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

class Engine;

// A snapshot of the run as JSON, for scripts and bug reports: the scene, the
// clocks, every object by path (GameObject::Path(), so siblings of one name
// are kept apart as Name, Name#2...) with its active flag, its transform (local and
// world position, rotation as Euler degrees, local scale) and its components'
// bound fields, with their run-time state beside them, the exposed process-wide values, the stored
// preferences, and any section a subsystem adds (the ad stand-ins record their requests there).
class StateDump
{
public:
    static nlohmann::json Take(Engine& engine);
    static void AddSection(std::string name, std::function<nlohmann::json()> section);
};
