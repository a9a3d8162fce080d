#include "engine/core/Time.h"
#include "engine/render/CameraRig.h"
#include "engine/services/HostActivity.h"
#include "game/world/CameraControl.h"
#include "tests/support/LevelSession.h"

#include <gtest/gtest.h>

namespace {

struct Views : LevelSession
{
    using LevelSession::LevelSession;
    CameraControl& Control() { return Get<CameraControl>("/EventHandling"); }
    CameraRig& Rig() { return Get<CameraRig>("/Camera"); }
    GameObject& View(int k) { return At("/Vehicles/RepairTruck/CameraView").Child(static_cast<size_t>(k)); }
    long NativeAds() const
    {
        return std::count(HostActivity::Calls().begin(), HostActivity::Calls().end(), "ADShowNative");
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
    v.Run(0.5f);
    EXPECT_FALSE(v.Rig().Enabled());
    const glm::vec3 part_way = v.At("/Camera").Transform().Position();
    Time::SetTimeScale(0);
    v.Run(1);
    EXPECT_EQ(v.At("/Camera").Transform().Position(), part_way);
    Time::SetTimeScale(1);
    v.Run(10); // about 760 steps of 0.01 s
    EXPECT_TRUE(v.Rig().Enabled());
    EXPECT_EQ(v.Rig().Mode(), CameraRig::kFixed);
    EXPECT_EQ(v.Rig().target.Get(), &v.View(1));
    EXPECT_LT(glm::distance(v.At("/Camera").Transform().Position(), v.View(1).Transform().Position()), 0.01f);
}
