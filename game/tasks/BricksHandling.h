#pragma once
#include "engine/core/GameObject.h"

class ParticleSystem;
class TaskHandling;
class SceneProblems;

// The excavator bucket's trigger: the first loose brick it touches loads the
// whole heap into the bucket and moves the excavator task on. Its dust, if it
// has one, bursts out of the heap as the bucket scoops it.
class BricksHandling final : public Component
{
public:
    static void Bind(Binder<BricksHandling>& b);
    // The load it shows is its parent's first child, tagged "Bricks".
    static void CheckScene(const BricksHandling& self, SceneProblems& problems);

protected:
    void Start() override;
    void OnTriggerEnter(Collider& other) override;

private:
    static constexpr int kLoadedAngle = 45;
    static constexpr int kScoopBurst = 60; // dust particles

    void SliderValueModify();

    Handle<ParticleSystem> dust;        // scene data
    Handle<TaskHandling> task_handling; // told that the load is in the bucket
    Handle<GameObject> bricks;          // the load shown in the bucket
    bool check = false;                 // picked up; once a level
};
