#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

#include <string>

class Animation;

// A loop that sounds while an animation plays one of its clips: the road saw
// while it runs along its slab, the truck's roller while the patch is rolled
// flat (the step that has no task sound of its own).
class ClipSound final : public Component
{
public:
    static void Bind(Binder<ClipSound>& b);

protected:
    void Update() override;

private:
    // Scene data.
    Handle<Animation> animation;
    std::string clip;
    Handle<AudioSource> source; // the loop
    float level = 1;
};
