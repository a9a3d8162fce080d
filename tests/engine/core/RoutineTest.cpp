/*
 * Checks how routines start, wait, stop and fail. Worker and Chain bind their coroutine methods by
 * name, and StartRoutine runs one up to its first wait before returning. Later frames resume it
 * when its wait is over: a time in scaled seconds, the next frame, or a condition. The journals
 * show which parts ran, and RunningCount shows that finished and stopped routines are let go.
 */
#include "engine/core/Routine.h"
#include "engine/reflect/Binder.h"
#include "tests/support/TestScene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;
using testing::HasSubstr;

class Worker final : public Component
{
public:
    static void Bind(Binder<Worker>& b)
    {
        b.Method("Walk", &Worker::Walk);
        b.Method("Frames", &Worker::Frames);
        b.Method("UntilFlag", &Worker::UntilFlag);
        b.Method("StopsItself", &Worker::StopsItself);
        b.Method("Fails", &Worker::Fails);
        b.Method("Steps", &Worker::Steps);
        b.Method("NotARoutine", &Worker::NotARoutine);
    }

    std::vector<std::string> journal;
    bool flag = false;

    Routine Walk()
    {
        journal.push_back("set off");
        co_await Seconds(2);
        journal.push_back("arrived at " + std::to_string(Time::GameTime()).substr(0, 4));
    }
    Routine Frames()
    {
        for (;;) {
            journal.push_back("frame " + std::to_string(Time::FrameCount()));
            co_await NextFrame();
        }
    }
    Routine UntilFlag()
    {
        // The condition reads the component's current flag through this, so a test can set it long
        // after the routine started.
        co_await WaitUntil([this] { return flag; });
        journal.push_back("flag seen");
    }
    Routine StopsItself()
    {
        journal.push_back("before");
        // Stopping does not cut off the code that is running. The routine goes on to its next wait
        // and is not resumed from there.
        StopRoutine("StopsItself");
        co_await NextFrame();
        journal.push_back("never");
    }
    Routine Fails()
    {
        // Waits first so that the exception comes from a resume inside a frame, where the engine
        // logs it, and not from the StartRoutine call.
        co_await NextFrame();
        throw EngineError("the drill broke");
    }
    Routine Steps(int count)
    {
        for (int i = 0; i < count; ++i) {
            journal.push_back("step " + std::to_string(i));
            co_await Seconds(0.5f);
        }
    }
    // Bound like the others but not returning a Routine, so starting it fails for its return type
    // and not for an unknown name.
    void NotARoutine() {}
};

TEST(Routine, PartBeforeTheFirstWaitRunsInsideTheStartCall)
{
    TestScene t;
    Worker& w = t.Add<Worker>();
    w.StartRoutine("Walk");
    EXPECT_THAT(w.journal, ElementsAre("set off"));
    EXPECT_TRUE(w.IsRoutineRunning("Walk"));
}

TEST(Routine, SecondsCountScaledGameTime)
{
    TestScene t;
    Worker& w = t.Add<Worker>();
    w.StartRoutine("Walk");
    t.Run(1);
    Time::SetTimeScale(0);
    t.Run(10);
    EXPECT_THAT(w.journal, ElementsAre("set off")) << "waits stand still while paused";
    Time::SetTimeScale(1);
    // One second has counted before the pause, so this brings the total to 1.99 of the 2 needed.
    // The next step completes the wait.
    t.Run(0.99f);
    EXPECT_THAT(w.journal, ElementsAre("set off"));
    t.Step();
    EXPECT_THAT(w.journal, ElementsAre("set off", "arrived at 2.00"));
    EXPECT_FALSE(w.IsRoutineRunning("Walk"));
    EXPECT_EQ(t.engine.Routines().RunningCount(), 0u);
}

TEST(Routine, NextFrameResumesOncePerFrameEvenWhilePaused)
{
    TestScene t;
    Worker& w = t.Add<Worker>();
    w.StartRoutine("Frames");
    t.Step();
    Time::SetTimeScale(0);
    t.Step();
    // "frame 0" comes from inside StartRoutine, before any step. The last entry comes from a frame
    // with time scale 0, which still resumes NextFrame waits.
    EXPECT_THAT(w.journal, ElementsAre("frame 0", "frame 1", "frame 2"));
}

TEST(Routine, WaitUntilGoesOnOnceTheConditionHolds)
{
    TestScene t;
    Worker& w = t.Add<Worker>();
    w.StartRoutine("UntilFlag");
    t.Run(1);
    EXPECT_TRUE(w.journal.empty());
    w.flag = true;
    t.Step();
    EXPECT_THAT(w.journal, ElementsAre("flag seen"));
}

TEST(Routine, StopByNameStopsOnlyThatRoutine)
{
    TestScene t;
    Worker& w = t.Add<Worker>();
    w.StartRoutine("Walk");
    w.StartRoutine("Steps", 10);
    w.StopRoutine("Walk");
    // Step 0 is written at the start and one more every 0.5 s, up to step 6 at 3.0 s. Walk would
    // have arrived at 2 s had it not been stopped.
    t.Run(3);
    EXPECT_THAT(w.journal,
                ElementsAre("set off", "step 0", "step 1", "step 2", "step 3", "step 4", "step 5", "step 6"));
    EXPECT_TRUE(w.IsRoutineRunning("Steps"));
}

TEST(Routine, RoutinesStopWhenTheObjectIsDeactivatedButNotWhenTheComponentIsDisabled)
{
    TestScene t;
    GameObject& parent = t.Object("Parent");
    Worker& w = parent.CreateChild("Worker").AddComponent<Worker>();
    w.StartRoutine("Frames");
    w.SetEnabled(false);
    t.Step();
    // One entry from the start and one from the step after the component was disabled, so
    // disabling did not stop the routine.
    EXPECT_EQ(w.journal.size(), 2u);

    // Deactivating a parent is enough to stop the routine on the child. Activating it again does
    // not resume it: the journal stays at two entries.
    parent.SetActive(false);
    t.Run(1);
    parent.SetActive(true);
    t.Run(1);
    EXPECT_EQ(w.journal.size(), 2u);
    EXPECT_FALSE(w.IsRoutineRunning("Frames"));
}

TEST(Routine, RoutinesStopWhenTheObjectIsDestroyed)
{
    TestScene t;
    Worker& w = t.Add<Worker>();
    w.StartRoutine("Frames");
    Engine::Current().Destroy(w.Owner());
    t.Step();
    EXPECT_EQ(t.engine.Routines().RunningCount(), 0u);
    // One more frame after the removal, to show that nothing tries to resume the destroyed
    // component's routine.
    t.Step();
}

TEST(Routine, RoutineMayStopItselfAndAFailureIsLogged)
{
    TestScene t;
    Worker& w = t.Add<Worker>();
    w.StartRoutine("StopsItself");
    w.StartRoutine("Fails");
    t.Run(1);
    EXPECT_THAT(w.journal, ElementsAre("before"));
    EXPECT_EQ(t.engine.Routines().RunningCount(), 0u);
    ASSERT_EQ(t.log.Errors().size(), 1u);
    EXPECT_THAT(t.log.Errors()[0], HasSubstr("Worker.Fails on /Probe: the drill broke"));
}

TEST(Routine, StartingNeedsARoutineMethodAndAnActiveObject)
{
    TestScene t;
    Worker& w = t.Add<Worker>();
    EXPECT_THROW(w.StartRoutine("NotARoutine"), EngineError);
    // A misspelt name throws, and so does the missing count argument below.
    EXPECT_THROW(w.StartRoutine("Wlak"), EngineError);
    EXPECT_THROW(w.StartRoutine("Steps"), EngineError) << "missing argument";

    w.Owner().SetActive(false);
    // An inactive object is handled differently from a bad call: nothing throws, the routine does
    // not start, and an error is logged.
    w.StartRoutine("Walk");
    EXPECT_TRUE(w.journal.empty());
    EXPECT_TRUE(t.log.HasErrorContaining("Worker.Walk: routine not started, /Probe is inactive"));
}

class Chain final : public Component
{
public:
    static void Bind(Binder<Chain>& b)
    {
        b.Method("Spawner", &Chain::Spawner);
        b.Method("Spawned", &Chain::Spawned);
    }
    std::vector<uint64_t> spawned_frames;

    Routine Spawner()
    {
        co_await NextFrame();
        // The new routine runs up to its wait right here, in frame 1. That wait is not met in the
        // same frame although routines are being resumed, so the second entry comes from frame 2.
        StartRoutine("Spawned");
    }
    Routine Spawned()
    {
        spawned_frames.push_back(Time::FrameCount());
        co_await NextFrame();
        spawned_frames.push_back(Time::FrameCount());
    }
};

TEST(Routine, RoutineStartedFromARoutineWaitsForTheNextFrame)
{
    TestScene t;
    Chain& c = t.Add<Chain>();
    c.StartRoutine("Spawner");
    t.Run(0.1f);
    EXPECT_THAT(c.spawned_frames, ElementsAre(1u, 2u));
}

TEST(Routine, StoppingOneComponentsRoutinesLeavesOthersRunning)
{
    TestScene t;
    Worker& a = t.Add<Worker>("A");
    Worker& b = t.Add<Worker>("B");
    a.StartRoutine("Frames");
    b.StartRoutine("Frames");
    a.StartRoutine("Walk");
    a.StopAllRoutines();
    a.StartRoutine("UntilFlag"); // reuses a freed slot
    t.Run(0.05f);
    // Frame 0 from the start call plus one entry for each of the three frames run. Stopping a's
    // routines and starting another one there did not disturb b.
    EXPECT_EQ(b.journal.size(), 4u);
    EXPECT_TRUE(b.IsRoutineRunning("Frames"));
    EXPECT_FALSE(a.IsRoutineRunning("Frames"));
    EXPECT_TRUE(a.IsRoutineRunning("UntilFlag"));
    // b's Frames and a's UntilFlag; the two routines stopped on a no longer count.
    EXPECT_EQ(t.engine.Routines().RunningCount(), 2u);
}
