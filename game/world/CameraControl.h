#pragma once
#include "engine/core/GameObject.h"

#include <glm/vec3.hpp>
#include <vector>

class CameraRig;
class SceneProblems;

// Where the level camera looks: the player views (the rig following the vehicle,
// or holding one of its fixed viewpoints, cycled by the camera button) and the
// task view (the camera glides by itself to a viewpoint, then the rig holds it).
// The viewpoints are the children of the vehicle's "CameraView": 0 the follow
// point, 1 and up fixed viewpoints, 1 also the task viewpoint.
//
// Near the parking bay shown, the follow looks down on the bay and the vehicle
// from above (the parking view), more of it the nearer the vehicle is, so the
// player sees whether it stands inside the painted lines; from behind, a
// vehicle a little short of the bay looked as if it were in.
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
    void Update() override;

private:
    void UpdateView();
    void FixedView();
    GameObject* Viewpoint(int child) const;

    static constexpr float kGlide = 0.01f;       // of the way, per step
    static constexpr float kGlidePeriod = 0.01f; // seconds of game time
    static constexpr double kArrived = 0.005;
    // The parking view: all of it within kParkingNear of the bay's middle, none beyond kParkingFar.
    static constexpr float kParkingNear = 9; // m
    static constexpr float kParkingFar = 24; // m

    // Scene data.
    Handle<CameraRig> camera_view;
    Handle<GameObject> camera;

    Handle<GameObject> target; // the viewpoint of the current or last task view
    Handle<GameObject> player_view_angle;
    int index = 0;
    float height = 0;
    float distance = 0;
    std::vector<glm::vec3> overlooked; // the bay's corners and the vehicle's, kept for their room
};
