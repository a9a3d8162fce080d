#pragma once
#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"

#include <string_view>

// Plays `clip` on the object's animation; an object that is gone, or has none, plays nothing.
inline void PlayClip(GameObject* object, std::string_view clip)
{
    if (Animation* animation = object ? object->GetComponent<Animation>() : nullptr)
        animation->Play(clip);
}
