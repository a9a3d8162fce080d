/*
 * Checks the calls a component schedules on its own methods by name: when they fire, how a
 * repeating call catches up in a long frame, and what happens when a call cancels, reschedules,
 * destroys or loads a scene while it runs. A test adds Clock components to a TestScene, schedules
 * calls on them and advances game time with Step or Run, except where only the arguments are under
 * test. Clock counts what ran, and its on_tick hook lets a test act in the middle of a dispatch.
 */
#include "engine/reflect/Binder.h"
#include "tests/support/Recorder.h"
#include "tests/support/TestScene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::HasSubstr;

class Clock final : public Component
{
public:
    // Scheduling goes by these strings, so a name missing here is refused, as "Tock" is in the
    // last test. WithArgument is bound so that a method taking an argument can be refused too.
    static void Bind(Binder<Clock>& b)
    {
        b.Method("Tick", &Clock::Tick);
        b.Method("Other", &Clock::Other);
        b.Method("Again", &Clock::Again);
        b.Method("WithArgument", &Clock::WithArgument);
    }

    int ticks = 0;
    int others = 0;
    int agains = 0;
    std::vector<float> tick_times;
    std::function<void(Clock&)> on_tick;

    // Counts before calling on_tick, so the hook sees the current call included: self.ticks is 3
    // inside the third call.
    void Tick()
    {
        ++ticks;
        tick_times.push_back(Time::GameTime());
        if (on_tick)
            on_tick(*this);
    }
    void Other() { ++others; }
    void Again()
    {
        ++agains;
        Invoke("Again", 0); // never more than once a frame
    }
    void WithArgument(int) {}
};

TEST(Scheduler, RepeatingCallCatchesUpWithinOneFrame)
{
    struct Case
    {
        float delay, period, frame;
        int frames, calls;
    };
    // Calls fall due at delay, delay + period and so on, and a frame runs those up to its end. A
    // 0.045 s frame runs 0.01, 0.02, 0.03 and 0.04, so 4. The rows with 100 calls include the one
    // due at exactly 1 s, which rounding must not push into a later frame.
    const Case cases[] = {
        {0.01f, 0.01f, 1 / 60.f, 1, 1},    {0.01f, 0.01f, 0.045f, 1, 4},
        {0.1f, 0.1f, 0.05f, 1, 0},         {0, 0.01f, 1 / 60.f, 1, 2},
        {0.01f, 0.01f, 1 / 30.f, 30, 100}, {0.01f, 0.01f, 1 / 60.f, 60, 100},
        {1, 0.5f, 1 / 60.f, 60, 1},        {0.5f, 1, 0.25f, 2, 1},
    };
    for (const Case c : cases) {
        SCOPED_TRACE(testing::Message() << c.delay << " s delay, " << c.period << " s period, " << c.frames
                                        << " frames of " << c.frame << " s");
        TestScene t;
        Clock& clock = t.Add<Clock>();
        clock.InvokeRepeating("Tick", c.delay, c.period);
        for (int i = 0; i < c.frames; ++i)
            t.Step(c.frame);
        EXPECT_EQ(clock.ticks, c.calls);
    }
}

TEST(Scheduler, OneShotFiresOnTheFrameItFallsDue)
{
    struct Case
    {
        float delay;
        int frame; // 1-based frame of 1/60 s that fires it
    };
    // The call fires on the first frame whose end reaches the delay: 1.01 s is 60.6 frames, so
    // frame 61. A negative delay acts as 0.
    for (const Case c : {Case{0, 1}, Case{1.0f / 60, 1}, Case{1.0f, 60}, Case{1.01f, 61}, Case{-3, 1}}) {
        SCOPED_TRACE(testing::Message() << c.delay << " s delay");
        TestScene t;
        Clock& clock = t.Add<Clock>();
        clock.Invoke("Tick", c.delay);
        EXPECT_TRUE(clock.IsInvoking("Tick"));
        for (int frame = 1; frame < c.frame; ++frame)
            t.Step();
        EXPECT_EQ(clock.ticks, 0);
        t.Step();
        EXPECT_EQ(clock.ticks, 1);
        EXPECT_FALSE(clock.IsInvoking("Tick"));
        t.Run(1);
        EXPECT_EQ(clock.ticks, 1);
    }
}

TEST(Scheduler, CancelByNameInsideADispatchStopsACallDueTheSameFrame)
{
    TestScene t;
    Clock& first = t.Add<Clock>("First");
    Clock& second = t.Add<Clock>("Second");
    // Due at the same moment as Second's calls but scheduled before them; it has to run first for
    // its hook to cancel in time.
    first.Invoke("Tick", 0.5f);
    second.InvokeRepeating("Tick", 0.5f, 0.25f);
    second.Invoke("Other", 0.5f);
    first.on_tick = [&](Clock&) { second.CancelInvoke("Tick"); };
    t.Run(2);
    EXPECT_EQ(first.ticks, 1);
    EXPECT_EQ(second.ticks, 0);
    EXPECT_EQ(second.others, 1) << "only the named call is cancelled";
}

TEST(Scheduler, CallCancellingOrReschedulingItselfDuringDispatchIsSafe)
{
    TestScene t;
    Clock& clock = t.Add<Clock>();
    clock.InvokeRepeating("Tick", 0, 0.01f);
    clock.on_tick = [](Clock& self) {
        // Frame 1 runs the calls due at 0 and 0.01, frame 2 the third, due at 0.02. Frame 2 also
        // reaches 0.03, so the cancel must stop a call still owed in the same frame.
        if (self.ticks == 3)
            self.CancelInvoke("Tick");
    };
    clock.Invoke("Again", 0);
    t.Run(1);
    EXPECT_EQ(clock.ticks, 3);
    EXPECT_EQ(clock.agains, 60) << "a call rescheduled from its own dispatch runs next frame";
}

TEST(Scheduler, NothingRunsWhileTimeScaleIsZero)
{
    TestScene t;
    Clock& clock = t.Add<Clock>();
    clock.Invoke("Tick", 0);
    clock.InvokeRepeating("Other", 0.1f, 0.1f);
    // Game time stands still, so even the call without delay waits. The 5 s are not owed
    // afterwards: the next half second brings just the calls due at 0.1 to 0.5.
    Time::SetTimeScale(0);
    t.Run(5);
    EXPECT_EQ(clock.ticks, 0);
    EXPECT_EQ(clock.others, 0);
    Time::SetTimeScale(1);
    t.Run(0.5f);
    EXPECT_EQ(clock.ticks, 1);
    EXPECT_EQ(clock.others, 5);
}

TEST(Scheduler, RepeatingCallsKeepTimeWithoutDrift)
{
    TestScene t;
    Clock& clock = t.Add<Clock>();
    clock.InvokeRepeating("Tick", 0.5f, 0.5f);
    t.Run(600);
    EXPECT_EQ(clock.ticks, 1200);
    EXPECT_NEAR(clock.tick_times.back(), 600, 1e-3);
}

TEST(Scheduler, LongStallIsBoundedThenTimingResumes)
{
    TestScene t;
    Clock& clock = t.Add<Clock>();
    clock.InvokeRepeating("Tick", 0.01f, 0.01f);
    // 1000 calls fall due in this step and only kMaxCatchUp run. The rest are dropped, not owed,
    // so the next 0.05 s adds exactly 5.
    t.Step(10);
    EXPECT_EQ(clock.ticks, Scheduler::kMaxCatchUp);
    t.Step(0.05f);
    EXPECT_EQ(clock.ticks, Scheduler::kMaxCatchUp + 5);
}

TEST(Scheduler, DestroyedTargetsLoseTheirCalls)
{
    TestScene t;
    Clock& clock = t.Add<Clock>();
    clock.InvokeRepeating("Tick", 0.1f, 0.1f);
    Engine::Current().Destroy(clock.Owner());
    t.Run(1);
    EXPECT_EQ(t.engine.Calls().PendingCount(), 0u);
}

TEST(Scheduler, CallThatDestroysItsObjectOrLoadsASceneDuringDispatchIsSafe)
{
    TestScene t;
    Clock& clock = t.Add<Clock>();
    Clock& bystander = t.Add<Clock>("Bystander");
    clock.InvokeRepeating("Tick", 0, 0.01f);
    bystander.InvokeRepeating("Tick", 0, 0.01f);
    // Counted outside the component, because clock refers to a destroyed object once the step
    // ends.
    int ticks = 0;
    clock.on_tick = [&](Clock& self) {
        ++ticks;
        Engine::Current().Destroy(self.Owner());
        t.engine.LoadScene("Next", 2, nullptr);
    };
    Handle<Clock> watched = clock;
    // Calls are due at 0, 0.01, 0.02 and 0.03, so 4 run although the first already asks for the
    // destroy and the load. The bystander's calls go with the old scene.
    t.Step(0.03f);
    EXPECT_EQ(ticks, 4) << "the frame's due calls still run; destroy and load wait for its end";
    EXPECT_FALSE(watched);
    EXPECT_EQ(t.Scene().Name(), "Next");
    EXPECT_EQ(t.engine.Calls().PendingCount(), 0u);
    t.Step();
}

TEST(Scheduler, ScheduledCallsContinueOnAnInactiveObject)
{
    TestScene t;
    Clock& clock = t.Add<Clock>();
    clock.Invoke("Tick", 0.1f);
    clock.Owner().SetActive(false);
    t.Run(0.5f);
    EXPECT_EQ(clock.ticks, 1);
}

TEST(Scheduler, BadNamesAndArgumentsFailLoudlyAtTheCall)
{
    TestScene t;
    Clock& clock = t.Add<Clock>();
    struct Case
    {
        std::function<void()> call;
        const char* message;
    };
    // The error must come from the call that schedules, not from a later frame, and leave nothing
    // pending. A call with period 0 would fall due again at the same instant without end.
    const Case cases[] = {
        {[&] { clock.Invoke("Tock", 1); }, "Clock has no method \"Tock\""},
        {[&] { clock.InvokeRepeating("Tock", 1, 1); }, "Clock has no method \"Tock\""},
        {[&] { clock.CancelInvoke("Tock"); }, "Clock has no method \"Tock\""},
        {[&] { (void)clock.IsInvoking("Tock"); }, "Clock has no method \"Tock\""},
        {[&] { clock.Invoke("WithArgument", 1); }, "Clock.WithArgument takes an argument"},
        {[&] { clock.InvokeRepeating("Tick", 0, 0); }, "period above 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            c.call();
            ADD_FAILURE() << "no error";
        } catch (const EngineError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.message));
        }
    }
    EXPECT_EQ(t.engine.Calls().PendingCount(), 0u);
}
