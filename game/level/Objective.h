#pragma once
#include "engine/core/GameObject.h"

#include <string>
#include <vector>

class SceneProblems;
class Text;

// The objective screen between level selection and the level: it tells the
// player what the chosen level asks for and moves on when confirmed.
class Objective final : public Component
{
public:
    static void Bind(Binder<Objective>& b);
    // What it reads of its scene, for `--check-scenes`.
    static void CheckScene(const Objective& self, SceneProblems& problems);

    void Ok();

protected:
    void Start() override;

private:
    // Scene data.
    Handle<Text> objective;
    std::vector<std::string> objectives_text; // per level
};
