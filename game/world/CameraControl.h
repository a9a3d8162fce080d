#pragma once
#include "engine/core/GameObject.h"

class CameraRig;
class SceneProblems;

// Where the level camera looks: the player views (the rig following the vehicle,
// or holding one of its fixed viewpoints, cycled by the camera button) and the
// task view (the camera glides by itself to a viewpoint, then the rig holds it).
// The viewpoints are the children of the vehicle's "CameraView": 0 the follow
// point, 1 and up fixed viewpoints, 1 also the task viewpoint.
class CameraControl final : public Component
{
public:
    static void Bind(Binder<CameraControl>& b);
    // What it reads of its scene, for `--check-scenes`.
    static void CheckScene(const CameraControl& self, SceneProblems& problems);

    void SetHeightDistance();
    void SetCamera();
    void ChangePlayer();
    void TaskView(int value);
    void ChangeView();
    void ResetCamera();

    int View() const { return index; }

protected:
    void Start() override;

private:
    void UpdateView();
    void FixedView();
    GameObject* Viewpoint(int child) const;

    static constexpr float kGlide = 0.01f;       // of the way, per step
    static constexpr float kGlidePeriod = 0.01f; // seconds of game time
    static constexpr double kArrived = 0.005;

    // Scene data.
    Handle<CameraRig> camera_view;
    Handle<GameObject> camera;

    Handle<GameObject> target; // the viewpoint of the current or last task view
    Handle<GameObject> player_view_angle;
    int index = 0;
    float height = 0;
    float distance = 0;
};
