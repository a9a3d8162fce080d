#pragma once
#include "engine/core/GameObject.h"

// The ears the sounds placed in the world are heard by: usually on the camera.
// The listener enabled last, and still enabled, is the one heard.
class AudioListener final : public Component
{
public:
    static void Bind(Binder<AudioListener>& b);
    static void Register(); // its reset for each engine run; once a process

    // The listener heard now, or nothing.
    static AudioListener* Current();

protected:
    void OnEnable() override;
    void OnDisable() override;
};
