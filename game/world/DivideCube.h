#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

#include <memory>

// Marks an object to shatter: it puts a TriangleExplosion on its own object at
// start-up, or, with a reach, once the player's vehicle comes that near (drives
// into it, or works beside it). The crack and the shards landing sound from
// `sound`, a source that outlasts the object.
class DivideCube final : public Component
{
public:
    static void Bind(Binder<DivideCube>& b);

protected:
    void Start() override;
    void Update() override;

private:
    void Shatter();

    // Scene data.
    float reach = 0; // m; 0 shatters at start-up
    Handle<AudioSource> sound;
    std::shared_ptr<AudioClip> shards;

    Handle<GameObject> player;
    bool shattered = false;
};
