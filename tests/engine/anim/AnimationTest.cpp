/*
 * Runs animation clips on a small truck hierarchy and checks the poses they leave after simulated
 * time. The fixture writes clip files to a temporary directory and loads them through an
 * AssetRegistry; tests then attach an Animation or Animator to the truck, whose children the
 * curves address by path. Expected values follow from the keys in those files and the total time
 * run so far. The last test feeds malformed text straight to AnimationClip::Read, without a scene.
 */
#include "engine/anim/Animation.h"
#include "engine/anim/AnimComponents.h"
#include "engine/io/AssetRegistry.h"
#include "engine/reflect/Binder.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestScene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::HasSubstr;

namespace {
// "Open" lifts the lid over a second and switches the lights on halfway;
// "Swing" turns the arm, for looping.
struct AnimFixture
{
    TempDir assets;
    TestScene t;
    std::unique_ptr<AssetRegistry> registry;
    GameObject& truck = t.Object("Truck");
    GameObject& lid = truck.CreateChild("Lid");
    GameObject& lights = truck.CreateChild("Lights");
    GameObject& arm = truck.CreateChild("Arm");

    AnimFixture()
    {
        RegisterAnimComponents();
        // The lid rises 2 units in 1 s, so 0.25 s puts it at y = 0.5. The lights' value changes at
        // the 0.5 s key.
        assets.Write("animations/Open.json", R"({"length": 1, "curves": [
            {"path": "Lid", "property": "position", "keys": [[0, 0, 0, 0], [1, 0, 2, 0]]},
            {"path": "Lights", "property": "active", "keys": [[0, 0], [0.5, 1]]}]})");
        // The arm is at 90 degrees only at 1 s and back at 0 by 2 s, so its angle tells a looped
        // clip from one that has ended.
        assets.Write("animations/Swing.json", R"({"length": 2, "curves": [
            {"path": "Arm", "property": "rotation", "keys": [[0, 0, 0, 0], [1, 0, 90, 0], [2, 0, 0, 0]]}]})");
        registry = std::make_unique<AssetRegistry>(assets.path);
        // Starts the lights off, so finding them on later shows that the clip switched them.
        lights.SetActive(false);
    }
    std::shared_ptr<AnimationClip> Clip(const std::string& name)
    {
        return registry->Get<AnimationClip>(name);
    }
};
} // namespace

TEST(Animation, PlaysAClipByNameInScaledTimeAndEndsOnItsLastPose)
{
    AnimFixture f;
    Animation& animation = f.truck.AddComponent<Animation>();
    animation.clips = {f.Clip("Open")};
    animation.Play("Close"); // not one of its clips: nothing
    EXPECT_FALSE(animation.IsPlaying());

    animation.Play("Open");
    EXPECT_TRUE(animation.IsPlaying("Open"));
    f.t.Run(0.25f);
    EXPECT_NEAR(f.lid.Transform().LocalPosition().y, 0.5f, 0.02f);
    EXPECT_FALSE(f.lights.ActiveSelf());
    // The time scale is shared by the whole process, so it must go back to 1 before the clip can
    // continue. At 0, three more seconds must not move the lid.
    Time::SetTimeScale(0);
    f.t.Run(3);
    EXPECT_NEAR(f.lid.Transform().LocalPosition().y, 0.5f, 0.02f) << "paused, it holds";
    Time::SetTimeScale(1);
    // Clip time is now 0.25 + 0.5 = 0.75 s: past the lights' key, but short of the end.
    f.t.Run(0.5f);
    EXPECT_TRUE(f.lights.ActiveSelf());
    EXPECT_TRUE(animation.IsPlaying());
    f.t.Run(0.5f);
    EXPECT_FALSE(animation.IsPlaying());
    // The clip has been given 1.25 s, more than its length, so the lid must sit exactly on the
    // last key, without overshoot or a small remainder.
    EXPECT_FLOAT_EQ(f.lid.Transform().LocalPosition().y, 2);
}

TEST(Animation, TheDefaultClipPlaysWheneverItsObjectComesOnWhenAsked)
{
    AnimFixture f;
    // A pointer, because the component is added inside the hold's scope and used after it.
    Animation* animation;
    {
        Engine::HookHold hold; // the fields first, as a scene sets them
        animation = &f.truck.AddComponent<Animation>();
        animation->default_clip = f.Clip("Open");
        animation->play_automatically = true;
    }
    f.t.Step();
    EXPECT_TRUE(animation->IsPlaying("Open"));
    f.t.Run(3);
    EXPECT_FALSE(animation->IsPlaying());
    f.truck.SetActive(false);
    f.truck.SetActive(true);
    // No step runs between switching the truck on and this check, so activation itself must start
    // the clip.
    EXPECT_TRUE(animation->IsPlaying("Open")) << "shown again, it plays again";
}

TEST(Animation, AClipIsPlayedByTheNameItGivesItself)
{
    AnimFixture f;
    Animation& animation = f.truck.AddComponent<Animation>();
    // The name inside the JSON wins over the "BackOpen" passed as the first argument. An empty
    // curve list is still a valid clip.
    animation.clips = {
        AnimationClip::Read("BackOpen", R"({"name": "Open", "length": 1, "curves": []})", "BackOpen.json")};
    animation.Play("Open");
    EXPECT_TRUE(animation.IsPlaying("Open"));
    EXPECT_EQ(animation.Current(), "Open");
    // Without this stop, the clip already playing would hide whether the next Play was ignored.
    animation.Stop();
    animation.Play("BackOpen");
    EXPECT_FALSE(animation.IsPlaying()) << "not by its file's name";
}

TEST(Animator, AFlagLoopsItsClipAndNoFlagLoopsTheIdleOne)
{
    AnimFixture f;
    Animator& a = f.truck.AddComponent<Animator>(); // the clip's curves name the truck's "Arm"
    a.flags = {"TaskExecute"};
    // Flag and clip stand at the same position in their two lists.
    a.flag_clips = {f.Clip("Swing")};
    a.SetBool("TaskExecute", true);
    EXPECT_TRUE(a.GetBool("TaskExecute"));
    f.t.Run(1);
    EXPECT_NEAR(f.arm.Transform().LocalEulerAngles().y, 90, 2);
    // 3 s in total, less one 2 s pass, is 1 s into the clip. Played once and held, the arm would
    // be at 0.
    f.t.Run(2); // looped round to 1 s again
    EXPECT_NEAR(f.arm.Transform().LocalEulerAngles().y, 90, 2);
    a.SetBool("TaskExecute", false);
    f.t.Step();
    EXPECT_EQ(a.Current(), nullptr) << "no idle clip: it holds still";
}

TEST(AnimationClip, BadClipFilesAreRefusedWithAReason)
{
    struct Case
    {
        const char* text;
        const char* reason;
    };
    // Each text pairs with a fragment of its expected message, so a file refused for some other
    // reason still fails the test. Several curves leave out "path" and are expected to fail over
    // their keys or property instead.
    const Case cases[] = {
        {"{", "malformed JSON"},
        {R"({"curves": []})", "expects {\"length\": seconds"},
        {R"({"length": 0, "curves": []})", "length: expects a time above 0"},
        {R"({"length": 1, "curves": [{"path": "", "property": "colour", "keys": [[0, 1, 1, 1]]}]})",
         "curve 0: unknown property \"colour\""},
        {R"({"length": 1, "curves": [{"property": "position", "keys": [[0, 1]]}]})",
         "a key is [time, x, y, z]"},
        {R"({"length": 1, "curves": [{"property": "active", "keys": [[0, 1, 2, 3]]}]})",
         "a key is [time, 0 or 1]"},
        {R"({"length": 1, "curves": [{"property": "scale", "keys": [[1, 1, 1, 1], [0, 2, 2, 2]]}]})",
         "keys must come in time order"},
        {R"({"length": 1, "curves": [{"property": "scale", "keys": []}]})", "has no keys"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            AnimationClip::Read("Bad", c.text, "animations/Bad.json");
            // Reached only when Read returns normally. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const EngineError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.reason));
            // The message must also carry the file name given to Read, to show which asset is at
            // fault.
            EXPECT_THAT(e.what(), HasSubstr("animations/Bad.json"));
        }
    }
}
