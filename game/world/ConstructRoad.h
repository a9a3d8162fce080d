#pragma once
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

#include <memory>

class Animation;
class LineRenderer;
class Material;
class MeshRenderer;
class SceneProblems;
class Template;
class UiRect;

// The road printing machine. Its start button plays the start clip and, 3.5 s
// later (a bar fills meanwhile), shows the hold-to-move control; while that is held the machine creeps
// straight ahead at 2 m/s, its belt scrolls, and it lays a trail of new road,
// a point every 0.1 s at `target`. It stands for good once the level is over
// and while a video offer waits (the countdown ran out).
class ConstructRoad final : public Component
{
public:
    static void Bind(Binder<ConstructRoad>& b);
    static void CheckScene(const ConstructRoad& self, SceneProblems& problems);

    void GenerateSkid();
    void StartAnim();
    void MoveForward(bool value);

    // Its controls to show or hide (kStartControl, kMoveControl), told to the level
    // controller, which subscribes.
    Event<int, bool> controls{"construct-road controls"};

protected:
    void Start() override;
    void Update() override;

private:
    static constexpr float kSpeed = 2;        // m/s along its own forward axis
    static constexpr float kTrailStep = 0.1f; // s between trail points
    static constexpr float kReadyDelay = 3.5f;
    static constexpr int kStartControl = 0; // construct-road control with the start button
    static constexpr int kMoveControl = 1;  // and with the hold-to-move control

    void CheckAnim();
    void SkidGenerate();
    bool Stands() const;

    // Scene data.
    std::shared_ptr<Template> skid_template; // the trail; carries a line renderer
    Handle<GameObject> target;               // where the new road comes out
    Handle<Animation> anim;                  // holds the start clip "Take 001"
    Handle<GameObject> bricks;               // the load in the hopper, gone once it starts
    float scroll_speed = 0.5f;
    Handle<MeshRenderer> rend; // its material's texture scrolls while it moves
    Handle<MeshRenderer> slide;
    std::shared_ptr<Material> mat; // level 4's look for `slide` and the trail
    Handle<GameObject> warm_up;    // shown from the start until the move control comes
    Handle<UiRect> warm_up_bar;    // grows from nothing to its full width meanwhile

    Handle<GameObject> skid;
    Handle<LineRenderer> line_renderer;
    int index = 0;
    bool move = false;
    float warming_since = -1; // game time of the start, while it warms up
    float bar_width = 0;      // the warm-up bar's, full
};
