/*
 * Checks when destroyed objects and components really go and which hooks they get on the way.
 * Destroy marks its target, and the removal follows at the end of a frame or after a delay in game
 * time. Handles show whether the target still exists, and a journal of Recorder hooks shows the
 * order.
 */
#include "tests/support/Recorder.h"
#include "tests/support/TestScene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;
using Journal = std::vector<std::string>;

TEST(Destroy, DestroyDuringUpdateWaitsForTheEndOfTheFrame)
{
    Journal j; // outlives the engine, whose teardown still writes to it
    TestScene t;
    Recorder& killer = Record(t.Object("Killer"), j, "killer");
    Recorder& victim = Record(t.Object("Victim"), j, "victim");
    Handle<Recorder> victim_handle = victim;
    Handle<GameObject> victim_object = victim.Owner();
    t.Step();
    j.clear();

    killer.on_update = [&](Recorder&) { Engine::Current().Destroy(victim.Owner()); };
    t.Step();
    // The victim still updates and late-updates in the frame it is destroyed.
    EXPECT_THAT(j, ElementsAre("killer:Update", "victim:Update", "killer:LateUpdate", "victim:LateUpdate",
                               "victim:OnDisable", "victim:OnDestroy"));
    EXPECT_FALSE(victim_handle);
    EXPECT_FALSE(victim_object);
    EXPECT_EQ(t.Scene().Find("Victim"), nullptr);
    EXPECT_EQ(t.Scene().RootCount(), 1u);
}

TEST(Destroy, DelayCountsScaledGameTime)
{
    TestScene t;
    Handle<GameObject> doomed = t.Object("Doomed");
    Engine::Current().Destroy(*doomed, 1.0f);
    t.Run(0.5f);
    // Half a second has counted so far, and the five paused seconds add nothing. Another 0.49 s
    // makes 0.99, just short of the delay, and 0.02 s more passes it.
    Time::SetTimeScale(0);
    t.Run(5);
    EXPECT_TRUE(doomed);
    Time::SetTimeScale(1);
    t.Run(0.49f);
    EXPECT_TRUE(doomed);
    t.Run(0.02f);
    EXPECT_FALSE(doomed);
}

TEST(Destroy, DestroyingAParentTakesItsChildrenAndOnDestroyMayDestroyMore)
{
    Journal j;
    TestScene t;
    GameObject& parent = t.Object("Parent");
    Recorder& top = Record(parent, j, "parent");
    Record(parent.CreateChild("Child"), j, "child");
    Handle<GameObject> other = t.Object("Other");
    Record(*other, j, "other");
    // Asks for another destroy while the first is being carried out. It is completed in the same
    // frame, after the parent's tree has finished.
    top.on_destroy = [&](Recorder&) { Engine::Current().Destroy(*other); };
    t.Step();
    j.clear();

    Engine::Current().Destroy(parent);
    Engine::Current().Destroy(parent); // twice is harmless
    t.Step();
    // The whole tree is disabled before the first OnDestroy, parent before child in both rounds.
    // The second Destroy call adds no entries.
    EXPECT_THAT(j, ElementsAre("parent:Update", "child:Update", "other:Update", "parent:LateUpdate",
                               "child:LateUpdate", "other:LateUpdate", "parent:OnDisable", "child:OnDisable",
                               "parent:OnDestroy", "child:OnDestroy", "other:OnDisable", "other:OnDestroy"));
    EXPECT_FALSE(other);
    EXPECT_EQ(t.Scene().RootCount(), 0u);
}

TEST(Destroy, ComponentAloneLeavesItsObject)
{
    Journal j;
    TestScene t;
    GameObject& o = t.Object("O");
    Recorder& r = Record(o, j, "r");
    // The first call would be due at 0.1 s, but the component goes at the end of the first frame
    // and takes its pending call with it.
    r.InvokeRepeating("Tick", 0.1f, 0.1f);
    Engine::Current().Destroy(r);
    t.Run(1);
    EXPECT_EQ(o.ComponentCount(), 0u);
    EXPECT_THAT(j, ElementsAre("r:Awake", "r:OnEnable", "r:Start", "r:Update", "r:LateUpdate", "r:OnDisable",
                               "r:OnDestroy"));
    EXPECT_EQ(t.engine.Calls().PendingCount(), 0u);
}

TEST(Destroy, ObjectThatNeverWokeGetsNoOnDestroy)
{
    Journal j;
    TestScene t;
    GameObject& o = t.Object("Sleeper");
    o.SetActive(false);
    // The object is inactive, so Awake never runs, and without it neither OnDisable nor OnDestroy
    // follows.
    Record(o, j, "r");
    Engine::Current().Destroy(o);
    t.Step();
    EXPECT_TRUE(j.empty());
}

TEST(Destroy, EverythingGoesWithHooksWhenTheEngineStops)
{
    // Declared outside the block so that it is still alive when the scene's teardown writes the
    // last two entries. No frame runs, hence no Start.
    Journal j;
    {
        TestScene t;
        Record(t.Object("A"), j, "a");
    }
    EXPECT_THAT(j, ElementsAre("a:Awake", "a:OnEnable", "a:OnDisable", "a:OnDestroy"));
}
