#pragma once
#include "engine/core/GameObject.h"
#include "engine/io/SceneManager.h"

#include <memory>

class RandomIconsHandling;
class SceneProblems;
class Text;

// The loading screen between the objective screen and the level: it builds the
// next scene in build order in the background and shows how far it has got, in
// whole percent, while the promotion icons rotate.
class LoadingScene final : public Component
{
public:
    static void Bind(Binder<LoadingScene>& b);
    // What it reads of its scene, for `--check-scenes`.
    static void CheckScene(const LoadingScene& self, SceneProblems& problems);

    // The label's text for a load progress of 0..1: the percentage cut, never
    // rounded (0.899 reads 89).
    static int Percent(float progress);

protected:
    void Start() override;
    void Update() override;

private:
    Routine LoadNextScene();

    // Scene data.
    Handle<RandomIconsHandling> random_icon;
    Handle<Text> progress;

    std::shared_ptr<const SceneLoad> async; // set at start-up, read every frame
};
