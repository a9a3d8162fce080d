#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

// The town heard under the level's music (distant traffic, a breeze, birds): its
// source's loop at the sound setting, `level` of it, and silent where the level
// silences its vehicles.
class AmbienceSound final : public Component
{
public:
    static void Bind(Binder<AmbienceSound>& b);

protected:
    void Update() override;

private:
    // Scene data.
    Handle<AudioSource> source;
    float level = 1;
};
