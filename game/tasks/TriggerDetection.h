#pragma once
#include "engine/core/GameObject.h"

class TaskHandling;

// The trigger on the vehicle's tool: while it touches a repair patch it shows the
// tool's effect for the step in hand, dust for drilling and suction (child 0),
// hot asphalt for filling (child 1).
class TriggerDetection final : public Component
{
public:
    static void Bind(Binder<TriggerDetection>& b);

protected:
    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    // Its children, the effects.
    enum Effect
    {
        kDust = 0,
        kHotAsphalt = 1,
    };

    static void SetLooping(GameObject& effect, bool looping);

    Handle<GameObject> particle; // the effect chosen at the last contact
    Handle<TaskHandling> task_handling;

    // The level's task is over or held (see TaskHandling::Halted), or the level is ending.
    bool Stopped() const;
    int value = kDust; // the effect chosen at the last contact
};
