#pragma once
#include "engine/core/Asset.h"

#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

class GameObject;

// A keyframe clip, from assets/animations/NAME.json:
//   {"length": 1.5, "curves": [
//      {"path": "Door", "property": "rotation", "keys": [[0, 0, 0, 0], [1.5, 0, 90, 0]]},
//      {"path": "", "property": "position", "keys": [[0, 0, 0, 0], [1, 0, 2, 0]]},
//      {"path": "Lights", "property": "active", "keys": [[0, 0], [0.5, 1]]}]}
// Each curve drives one property of the object the clip plays on (path "") or of
// an object below it: local position, rotation (Euler degrees) or scale,
// interpolated linearly; or the active flag, which steps. An optional "name" is
// what animations play it by, where that differs from its file's: two parts may
// each have a clip "Open" (BackOpen.json says "name": "Open").
class AnimationClip final : public Asset
{
public:
    enum class Property
    {
        Position,
        Rotation,
        Scale,
        Active
    };
    struct Key
    {
        float time;
        glm::vec3 value; // for Active, x is 0 or 1
    };
    struct Curve
    {
        std::string path;
        Property property;
        std::vector<Key> keys; // by time
    };

    AnimationClip(std::string name, float length, std::vector<Curve> curves, std::string play_name = "")
        : Asset(name), play_name(play_name.empty() ? std::move(name) : std::move(play_name)), length(length),
          curves(std::move(curves))
    {
    }

    const std::string& PlayName() const { return play_name; }

    float Length() const { return length; }
    const std::vector<Curve>& Curves() const { return curves; }
    // Puts the objects below `root` where the clip has them at `time`.
    void Apply(GameObject& root, float time) const;

    // EngineError naming the file and what is wrong.
    static std::shared_ptr<AnimationClip> Read(const std::string& name, const std::string& json_text,
                                               const std::string& shown_file);

private:
    std::string play_name;
    float length;
    std::vector<Curve> curves;
};
