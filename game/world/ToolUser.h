#pragma once
#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"

#include <memory>

class ParticleSystem;

// A cutting tool. Once a second it looks straight down, and an object tagged
// "Finish" that it finds there is cut in two along the plane through the tool
// across its right axis; the piece cut off gets a body of its own and falls
// free. Both pieces keep the tag, so a tool that moves leaves a cut a second.
// A tool with a sight distance waits to start until the player's vehicle comes
// that near with nothing in between, so its work is seen; one with an animation on its object plays it
// then, as its run, and stops working when the run is over. Its dust, if it has one, blows while it
// runs, with a burst at each cut.
class ToolUser final : public Component
{
public:
    static void Bind(Binder<ToolUser>& b);

    void UpdateMesh();

protected:
    void Start() override;
    void Update() override;

private:
    static constexpr float kPeriod = 1;
    static constexpr int kCutBurst = 25; // dust particles at a cut

    bool InSight() const; // of the player's vehicle: near enough, nothing in between
    void StartRun();

    // Scene data.
    std::shared_ptr<Material> capMaterial; // the faces the cut opens
    float sight_distance = 0;              // m; 0 starts at once
    Handle<ParticleSystem> dust;

    Handle<GameObject> player; // the vehicle whose driver is to see it work
    Handle<Animation> run;
    bool started = false;
};
