#pragma once
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

#include <functional>

class CameraControl;

// The road printing machine's hopper. The excavator's load arriving ("Bricks",
// once per trigger, and only while the excavator task runs: a bucket filled
// before it keeps its load) is tipped in (it leaves the bucket and shows in the
// hopper), ends the excavator task and, 3 s later, hands the level to the
// machine; the road's finish marker ("Finish", every time) starts the current
// task station. The hand-over waits while a video offer is open and never
// happens once the level is over. The hopper starts full only on a level the
// machine itself starts.
class CoasterTrigger final : public Component
{
public:
    static void Bind(Binder<CoasterTrigger>& b);

    // Whether the excavator's load is taken in now: while the excavator task runs
    // (set by the task sequencer).
    std::function<bool()> accepts_load;
    // What it tells the rooms above, which subscribe: the excavator's delivery
    // control and its slider's reach, the load handed over to the machine (the
    // excavator task done), the machine's start control, the finish reached.
    Event<int, bool> excavator_control{"hopper: excavator control"};
    Event<int, int> slider_reach{"hopper: slider reach"};
    Event<> handed_over{"hopper: handed over"};
    Event<int, bool> construct_road_control{"hopper: construct-road control"};
    Event<> finish_reached{"hopper: finish reached"};

protected:
    void Start() override;
    void OnTriggerEnter(Collider& other) override;

private:
    static constexpr float kHandOverDelay = 3;
    static constexpr float kRetrySeconds = 0.1f;
    static constexpr int kDeliverControl = 1;    // the excavator control that swings the load over
    static constexpr int kDeliveredAngle = 350;  // that control's slider once the load is in
    static constexpr int kHandedOverAngle = 280; // and once the machine has the level
    static constexpr int kStartControl = 0;      // the machine's control with its start button

    void ActiveControls();

    // Scene data.
    Handle<GameObject> load; // shown in the hopper once the excavator has tipped its bricks in

    Handle<CameraControl> camera_view;
    bool check = false; // the bricks have arrived
};
