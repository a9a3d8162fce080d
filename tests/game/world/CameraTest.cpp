/*
 * Checks where the camera, the minimap's arrow and the goal marker end up by moving a level's
 * truck by hand and comparing positions and angles. Views shortens access to the camera, the
 * truck, the bay and the viewpoints. A test places the truck, lets frames pass so that
 * CameraControl and CameraRig can follow, and then measures the camera against points taken from
 * the scene. The minimap tests work the same way, on the arrow's turn and the marker's place on
 * the ring.
 */
#include "engine/render/Camera.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/CameraRig.h"
#include "engine/render/Minimap.h"
#include "engine/services/HostActivity.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/world/CameraControl.h"
#include "game/world/GoalMarker.h"
#include "game/world/ParkingBay.h"
#include "tests/support/LevelSession.h"

#include <cmath>
#include <glm/trigonometric.hpp>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The bay and truck paths are those of level 0, so these helpers suit that level only. Each
// accessor looks its object up again on every call, so nothing is kept that could outlast the bay.
struct Views : LevelSession
{
    using LevelSession::LevelSession;
    CameraControl& Control() { return Get<CameraControl>("/EventHandling"); }
    CameraRig& Rig() { return Get<CameraRig>("/Camera"); }
    // The viewpoints are children of CameraView and are told apart by their order: 0 is the follow
    // point, the others are fixed.
    GameObject& View(int k) { return At("/Vehicles/RepairTruck/CameraView").Child(static_cast<size_t>(k)); }
    // Counts over the whole record of host calls, so it is only of use as a difference between two
    // moments.
    long NativeAds() const
    {
        return std::count(HostActivity::Calls().begin(), HostActivity::Calls().end(), "ADShowNative");
    }

    Transform& Camera() { return At("/Camera").Transform(); }
    Transform& Truck() { return At("/Vehicles/RepairTruck").Transform(); }
    Transform& Bay() { return At("/Levels/Level0/Parking0").Transform(); }
    // The truck standing `back` metres short of the bay's middle, facing the way in.
    void PlaceBefore(float back)
    {
        const glm::vec3 ahead = Bay().Forward();
        Truck().SetPosition(Bay().Position() - ahead * back + glm::vec3(0, 0.8f, 0));
        Truck().SetRotation(Bay().Rotation());
    }
    // Whether `p` lies in the middle of the view, as far from its sides as from its top and bottom.
    bool InView(glm::vec3 p)
    {
        // Undoing the camera's rotation on the offset gives x to the right, y up and z straight
        // ahead.
        const glm::vec3 seen = glm::inverse(Camera().Rotation()) * (p - Camera().Position());
        // The tangent of half the field of view is how far the view reaches to a side at a depth
        // of 1; with 60 degrees it is 0.577, so a point 10 m ahead may lie 5.77 m off. The leading
        // :: is needed because the Camera method hides the component type here.
        const float edge = std::tan(glm::radians(Get<::Camera>("/Camera").field_of_view / 2));
        // The depth is tested first, since a point behind the camera can have the same ratios as
        // one in front.
        return seen.z > 0 && std::abs(seen.x / seen.z) < edge && std::abs(seen.y / seen.z) < edge;
    }
    // The corners of a box, a unit one under `object`'s placement.
    static std::vector<glm::vec3> Corners(const GameObject& object, glm::vec3 centre = {},
                                          glm::vec3 size = {1, 1, 1})
    {
        // Each corner is the centre plus or minus half the size, and the 1 as fourth coordinate
        // lets the placement's translation apply.
        std::vector<glm::vec3> corners;
        for (const float x : {-0.5f, 0.5f})
            for (const float y : {-0.5f, 0.5f})
                for (const float z : {-0.5f, 0.5f})
                    corners.emplace_back(object.Transform().LocalToWorld() *
                                         glm::vec4(centre + size * glm::vec3(x, y, z), 1));
        return corners;
    }
    // The painted outline's and the truck's body's corners.
    std::vector<glm::vec3> BayAndTruck()
    {
        std::vector<glm::vec3> points;
        // The painted edges are unit boxes shaped by their own scale, so the defaults fit them.
        // The truck's body needs its collider's centre and size.
        for (const char* edge : {"EdgeL", "EdgeR", "EdgeFront", "EdgeBack"})
            for (const glm::vec3& p : Corners(At("/Levels/Level0/Parking0/" + std::string(edge))))
                points.push_back(p);
        const BoxCollider& body = Get<BoxCollider>("/Vehicles/RepairTruck/PlayerBody");
        for (const glm::vec3& p : Corners(body.Owner(), body.center, body.size))
            points.push_back(p);
        return points;
    }
};

} // namespace

TEST(CameraControl, FollowsTheTruckFromBehindAtItsHeightAndDistance)
{
    Views v(0);
    v.Frame();
    EXPECT_EQ(v.Rig().Mode(), CameraRig::kSmoothFollow);
    EXPECT_EQ(v.Rig().target.Get(), &v.View(0));
    EXPECT_FLOAT_EQ(v.Rig().height, 7);
    EXPECT_FLOAT_EQ(v.Rig().distance, 12);
}

TEST(CameraControl, TheCameraButtonCyclesTheViewsAndAsksForANativeAdEachTime)
{
    Views v(0); // the truck has four viewpoints: the follow point and three fixed ones
    // The fourth press wraps back to the follow view and the fifth shows that the cycle goes on.
    for (int expected : {1, 2, 3, 0, 1}) {
        const long ads = v.NativeAds();
        v.Control().ChangeView();
        v.Frame();
        EXPECT_EQ(v.Control().View(), expected);
        EXPECT_EQ(v.Rig().Mode(), expected == 0 ? CameraRig::kSmoothFollow : CameraRig::kFixed);
        EXPECT_EQ(v.Rig().target.Get(), &v.View(expected));
        EXPECT_EQ(v.NativeAds(), ads + 1);
    }
    v.Control().ResetCamera();
    EXPECT_EQ(v.Control().View(), 1) << "the same view again";
}

TEST(CameraControl, TheTaskViewGlidesThereStandsStillWhilePausedAndIsHeld)
{
    Views v(0);
    v.Frame();
    v.Control().TaskView(1);
    // Partway through the glide the rig is off, so that it does not pull the camera to a place of
    // its own.
    v.Run(0.5f);
    EXPECT_FALSE(v.Rig().Enabled());
    const glm::vec3 part_way = v.At("/Camera").Transform().Position();
    Time::SetTimeScale(0);
    // Frames still run here; only game time stands still, so the position must stay exactly the
    // same.
    v.Run(1);
    EXPECT_EQ(v.At("/Camera").Transform().Position(), part_way);
    Time::SetTimeScale(1);
    // 760 steps come to 7.6 s, so ten seconds leave time for the glide to end and for the rig to
    // take over in its fixed mode.
    v.Run(10); // about 760 steps of 0.01 s
    EXPECT_TRUE(v.Rig().Enabled());
    EXPECT_EQ(v.Rig().Mode(), CameraRig::kFixed);
    EXPECT_EQ(v.Rig().target.Get(), &v.View(1));
    EXPECT_LT(glm::distance(v.At("/Camera").Transform().Position(), v.View(1).Transform().Position()), 0.01f);
}

TEST(CameraControl, NearTheShownBayTheCameraLooksDownOnTheBayAndTheTruckFromAbove)
{
    Views v(0);
    v.PlaceBefore(5);
    v.Frame();
    // Near the bay already, but after one frame the blend has barely begun.
    ASSERT_FALSE(v.Rig().Overlooking() > 0.1f) << "it eases in";
    v.Run(3);
    EXPECT_GT(v.Rig().Overlooking(), 0.99f);
    EXPECT_GT(v.Camera().EulerAngles().x, 65) << "from above";
    EXPECT_LT(v.Camera().EulerAngles().x, 89);
    for (const glm::vec3& p : v.BayAndTruck())
        EXPECT_TRUE(v.InView(p)) << p.x << " " << p.y << " " << p.z;

    // The truck turned in the bay: the view stays square on the bay, its arrow pointing up the screen.
    const glm::vec3 square_on = v.Camera().Forward();
    v.Truck().SetRotation(v.Bay().Rotation() * Transform::FromEuler({0, 25, 0}));
    v.Run(1);
    // 0.999 leaves about 2.6 degrees between the two directions.
    EXPECT_GT(glm::dot(v.Camera().Forward(), square_on), 0.999f);
    v.Truck().SetRotation(v.Bay().Rotation());
    v.Run(1);

    // Backing away along the road at 9 m/s, it blends back into the follow without a jump.
    glm::vec3 was = v.Camera().Position();
    float most = 0;
    for (int frame = 0; frame < 200; ++frame) {
        // 0.15 m a frame is 9 m/s at 60 frames a second, and 200 frames take the truck 30 m back.
        v.Truck().SetPosition(v.Truck().Position() - v.Bay().Forward() * 0.15f);
        v.Frame();
        // The largest single step is kept: a cut between the two views would show as one step of
        // many metres, while the average would hide it.
        most = std::max(most, glm::distance(v.Camera().Position(), was));
        was = v.Camera().Position();
    }
    EXPECT_LT(most, 1)
        << "a frame's step, at 9 m/s; the follow's place and the parking view's lie 15 m apart";
    v.Run(3);
    EXPECT_LT(v.Rig().Overlooking(), 0.01f) << "30 m off, the parking view is gone";
    EXPECT_LT(v.Camera().EulerAngles().x, 40) << "from behind again";
}

TEST(CameraControl, OnceTheTaskStartsTheTaskViewTakesOverFromTheParkingView)
{
    Views v(0);
    v.PlaceBefore(0); // in the bay, facing the way in
    v.Run(1);
    ASSERT_EQ(v.Scene().FindPath("/Levels/Level0/Parking0"), nullptr) << "parked: the task has started";
    EXPECT_FALSE(v.Rig().Enabled()) << "the camera glides to the task view";
    v.Run(10);
    EXPECT_EQ(v.Rig().Mode(), CameraRig::kFixed);
    EXPECT_LT(glm::distance(v.Camera().Position(), v.View(1).Transform().Position()), 0.01f);
    v.Control().ResetCamera(); // as the task's end does
    v.Frame();
    EXPECT_EQ(v.Rig().Overlooking(), 0) << "the bay has gone with the task";
    const glm::vec3 look = v.View(0).Transform().Position() + glm::vec3(0, 1, 0);
    // The rig stands 7 m above and 12 m behind the follow point. Seen from a look point 1 m up
    // that is 6 and 12, so the distance is about 13.4 m.
    EXPECT_NEAR(glm::distance(v.Camera().Position(), look), std::hypot(12.0f, 6.0f), 0.05f)
        << "behind the truck";
}

TEST(CameraControl, BackedUpToABuildingTheCameraSwingsUpOverItAtItsDistance)
{
    Views v(0);
    // The 12 m building on Main Street's south side: the truck's back a metre from its north face.
    const Transform& building = v.At("/Buildings/Building7").Transform();
    const float face = building.Position().z + building.LocalScale().z / 2;
    // One metre of gap and 2.6 m from the truck's middle to its back. Facing +z, away from the
    // wall, the truck has its usual camera place beyond the building's face.
    v.Truck().SetPosition({building.Position().x, 0.8f, face + 1 + 2.6f});
    v.Truck().SetRotation(Transform::FromEuler({0, 0, 0}));
    v.Run(2);
    const glm::vec3 look = v.View(0).Transform().Position() + glm::vec3(0, 1, 0);
    const glm::vec3 arm = v.Camera().Position() - look;
    EXPECT_NEAR(glm::length(arm), std::hypot(12.0f, 6.0f), 0.05f) << "not pulled in";
    EXPECT_FALSE(Physics::SphereCast(look, arm, 0.1f, glm::length(arm), true)) << "nothing between";
    // The plain follow looks down at about 27 degrees, 6 m of height over 12 m, so more than 45
    // shows that the camera has swung up.
    EXPECT_GT(v.Camera().EulerAngles().x, 45) << "looking down over the roof's edge";
}

TEST(Minimap, TheLevelsMapMarksTheTruckWithAnArrowThatTurnsWithIt)
{
    Views v(0);
    const Minimap& map = v.Get<Minimap>("/MiniMap");
    ASSERT_TRUE(map.marker);
    EXPECT_EQ(map.marker->Name(), "minimap_player");
    const float ring = v.Get<UiRect>("/Canvas/MiniMapCircle").size.x;
    // Marker and view are measured in the same units, so their ratio times the ring's width is the
    // marker's width on screen: an eighth of a ring 200 wide would be 25.
    EXPECT_GT(ring * map.marker_size / map.view_size, 24) << "reference pixels across: it reads at a glance";
    for (const float yaw : {0.0f, 90.0f, 200.0f, 315.0f}) {
        v.At("/Vehicles/RepairTruck").Transform().SetRotation(Transform::FromEuler({0, yaw, 0}));
        v.Frame();
        // The remainder brings the difference into -180 to 180, so that 359.8 against 0 counts as
        // 0.2 degrees off and not as a full turn.
        EXPECT_NEAR(std::remainder(map.MarkerTurn() - yaw, 360.0f), 0, 0.5f) << yaw;
    }
}

TEST(GoalMarker, TheShownParkingZoneIsOnTheMinimapsRingAtItsBearingWithItsDistance)
{
    LevelSession level(0); // the zone lies on Main Street, west of the centre
    level.Run(0.5f);
    GameObject& goal = level.At("/Canvas/MiniMapCircle/Goal");
    const ParkingBay& bay = level.Get<ParkingBay>("/Levels/Level0/Parking0");
    const glm::vec3 zone = level.At("/Levels/Level0/Parking0").Transform().Position();
    struct Case
    {
        glm::vec3 truck;
        bool on_ring;
    };
    // The marker stands where the minimap leads: the bay's way in, then the bay.
    for (const Case& c : {Case{{2.5f, 0.9f, -115}, true}, Case{{zone.x + 20, 0.9f, zone.z}, false},
                          Case{{zone.x, 0.9f, zone.z + 200}, true}}) {
        level.At("/Vehicles/RepairTruck").Transform().SetPosition(c.truck);
        level.Frame();
        ASSERT_TRUE(goal.ActiveInHierarchy());
        // Read back after the frame, since the truck may have moved from where it was put.
        const glm::vec3 truck = level.At("/Vehicles/RepairTruck").Transform().Position();
        const glm::vec3 aim = bay.WayIn(truck);
        const glm::vec2 gap(aim.x - truck.x, aim.z - truck.z); // x east, y north
        const glm::vec2 at(goal.Transform().LocalPosition());
        EXPECT_NEAR(glm::dot(glm::normalize(at), glm::normalize(gap)), 1, 1e-3f)
            << c.truck.x << " " << c.truck.z;
        // On the ring the marker sits at the map's radius of 100 less its inset, however far the
        // goal is. Inside it lies to scale, 45 m to the edge: a gap of 18 m puts it 40 out.
        if (c.on_ring)
            EXPECT_NEAR(glm::length(at), 100 - GoalMarker::kEdgeInset, 0.01f);
        else
            EXPECT_NEAR(glm::length(at), glm::length(gap) / 45.0f * 100, 1)
                << "where it lies on the map, of 45 m";
        EXPECT_EQ(level.Get<Text>("/Canvas/MiniMapCircle/Goal/Distance/Label").text,
                  GoalMarker::Distance(glm::length(gap)));
    }
    // Its distance covers neither the marker nor the vehicle in the map's middle, near or far, any way round.
    const Rect ring = UiRect::Of(level.At("/Canvas/MiniMapCircle"));
    const Rect vehicle{ring.Centre() - glm::vec2(12), glm::vec2(24)};
    // The comparisons are strict, so rectangles that only touch do not overlap.
    auto overlap = [](const Rect& a, const Rect& b) {
        return a.min.x < b.Max().x && b.min.x < a.Max().x && a.min.y < b.Max().y && b.min.y < a.Max().y;
    };
    // The far offsets put the marker on the ring, the near ones inside the map close to the
    // vehicle, where there is least room for the label.
    for (const glm::vec2 away : {glm::vec2(300, 0), glm::vec2(0, 300), glm::vec2(-300, 40), glm::vec2(8, 0),
                                 glm::vec2(0, -9), glm::vec2(-20, 15), glm::vec2(14, -12)}) {
        SCOPED_TRACE(testing::Message() << away.x << " east, " << away.y << " north");
        // The truck is put at the way in minus the offset, so that the goal lies that far east and
        // north of it.
        level.At("/Vehicles/RepairTruck")
            .Transform()
            .SetPosition(bay.WayIn(zone) + glm::vec3(-away.x, 0.9f, -away.y));
        level.Frame();
        const Rect label = UiRect::Of(level.At("/Canvas/MiniMapCircle/Goal/Distance"));
        EXPECT_FALSE(overlap(label, UiRect::Of(goal)));
        EXPECT_FALSE(overlap(label, vehicle));
    }
    level.At("/Levels/Level0/Parking0").SetActive(false);
    level.Frame();
    EXPECT_FALSE(goal.ActiveSelf()) << "no goal shown, no marker";
    EXPECT_EQ(GoalMarker::Distance(86.4f), "86 m");
}
