#pragma once
#include "engine/core/GameObject.h"

// Marks an object to shatter: it puts a TriangleExplosion on its own object at
// start-up, or, with a reach, once the player's vehicle comes that near (drives
// into it, or works beside it).
class DivideCube final : public Component
{
public:
    static void Bind(Binder<DivideCube>& b);

protected:
    void Start() override;
    void Update() override;

private:
    void Shatter();

    float reach = 0; // m; scene data, 0 shatters at start-up

    Handle<GameObject> player;
    bool shattered = false;
};
