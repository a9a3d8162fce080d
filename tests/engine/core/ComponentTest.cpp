/*
 * Checks when component hooks run and how the engine orders the parts of a frame. Recorder
 * components write each hook to a journal, and the tests compare it with an exact sequence, so
 * order and absence both count. Adding, enabling or activating runs Awake and OnEnable at once,
 * while Start, Update and LateUpdate wait for a Step. PhaseProbe adds the scheduled call and the
 * routine to that record. The journal is declared before the scene because teardown still writes
 * to it.
 */
#include "engine/core/Routine.h"
#include "engine/reflect/Binder.h"
#include "tests/support/Recorder.h"
#include "tests/support/TestScene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;
using Journal = std::vector<std::string>;

TEST(Component, HooksRunInOrderForAnActiveObject)
{
    Journal j; // outlives the engine, whose teardown still writes to it
    TestScene t;
    Record(t.Object("A"), j, "a");
    // Both entries are there before any Step: on an active object Awake and OnEnable run while the
    // component is being added.
    EXPECT_THAT(j, ElementsAre("a:Awake", "a:OnEnable"));
    t.Step();
    t.Step();
    EXPECT_THAT(j, ElementsAre("a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate", "a:Update",
                               "a:LateUpdate"));
}

namespace {
class Quiet final : public Component // no per-frame hook: the frame drops it
{
public:
    static void Bind(Binder<Quiet>&) {}
};
} // namespace

// Updates go in the order components were enabled, whether or not components
// without a per-frame hook sit between them; those come and go safely.
TEST(Component, PerFrameHooksKeepTheirOrderAroundComponentsThatHaveNone)
{
    Journal j;
    TestScene t;
    Recorder& a = Record(t.Object("A"), j, "a");
    Quiet& quiet = t.Add<Quiet>("Quiet");
    Record(t.Object("B"), j, "b");
    t.Step();
    t.Step();
    j.clear();
    // Disabling and enabling again moves a behind b in the update order, and its Start does not
    // run a second time. Quiet goes through the same change without leaving a gap or shifting its
    // neighbours.
    a.SetEnabled(false);
    quiet.SetEnabled(false);
    quiet.SetEnabled(true);
    a.SetEnabled(true);
    t.Step();
    EXPECT_THAT(
        j, ElementsAre("a:OnDisable", "a:OnEnable", "b:Update", "a:Update", "b:LateUpdate", "a:LateUpdate"));
    j.clear();
    // The removal happens at the end of the next frame, so one step covers the frame with quiet
    // still there and the second the frame after it has gone.
    t.engine.Destroy(quiet);
    t.Step();
    t.Step();
    EXPECT_THAT(j, ElementsAre("b:Update", "a:Update", "b:LateUpdate", "a:LateUpdate", "b:Update", "a:Update",
                               "b:LateUpdate", "a:LateUpdate"));
}

TEST(Component, InactiveObjectGetsNoHooksUntilActivated)
{
    Journal j;
    TestScene t;
    GameObject& parent = t.Object("Parent");
    parent.SetActive(false);
    GameObject& child = parent.CreateChild("Child");
    Record(child, j, "c");
    t.Step();
    EXPECT_TRUE(j.empty());
    // The child's own flag stays on; the inactive parent is what holds back its hooks.
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());

    parent.SetActive(true);
    t.Step();
    EXPECT_THAT(j, ElementsAre("c:Awake", "c:OnEnable", "c:Start", "c:Update", "c:LateUpdate"));
}

TEST(Component, DeactivationDisablesTheSubtreeAndReactivationDoesNotAwakeAgain)
{
    Journal j;
    TestScene t;
    GameObject& root = t.Object("Root");
    Record(root, j, "root");
    Record(root.CreateChild("Child"), j, "child");
    t.Step();
    j.clear();

    // Both OnDisable calls run before OnEnable, parent first each time. The step in between adds
    // nothing, and neither Awake nor Start appears again.
    root.SetActive(false);
    t.Step();
    root.SetActive(true);
    t.Step();
    EXPECT_THAT(j, ElementsAre("root:OnDisable", "child:OnDisable", "root:OnEnable", "child:OnEnable",
                               "root:Update", "child:Update", "root:LateUpdate", "child:LateUpdate"));
}

TEST(Component, DisabledComponentAwakesButStartsOnlyOnceEnabled)
{
    Journal j;
    TestScene t;
    GameObject& o = t.Object("O");
    // The object sleeps first so that the component can be disabled before it wakes. On an active
    // object OnEnable would already have run inside Record.
    o.SetActive(false);
    Recorder& r = Record(o, j, "r");
    r.SetEnabled(false);
    o.SetActive(true);
    t.Step();
    EXPECT_THAT(j, ElementsAre("r:Awake"));

    r.SetEnabled(true);
    t.Step();
    EXPECT_THAT(j, ElementsAre("r:Awake", "r:OnEnable", "r:Start", "r:Update", "r:LateUpdate"));
    EXPECT_TRUE(r.IsActiveAndEnabled());
}

TEST(Component, ComponentAddedDuringUpdateStartsNextFrameBeforeItsFirstUpdate)
{
    Journal j;
    TestScene t;
    Recorder& a = Record(t.Object("A"), j, "a");
    a.on_update = [&](Recorder& self) {
        // The count is already 1 during the first Update, so b is made in the middle of frame one.
        // It wakes at once but gets no LateUpdate in that frame; its Start opens the next one.
        if (self.updates == 1)
            Record(t.Object("B"), j, "b");
    };
    t.Step();
    t.Step();
    EXPECT_THAT(j, ElementsAre("a:Awake", "a:OnEnable", "a:Start", "a:Update", "b:Awake", "b:OnEnable",
                               "a:LateUpdate", "b:Start", "a:Update", "b:Update", "a:LateUpdate",
                               "b:LateUpdate"));
}

// Every phase of one frame, each recorded when it runs.
class PhaseProbe final : public Component
{
public:
    static void Bind(Binder<PhaseProbe>& b)
    {
        b.Method("Scheduled", &PhaseProbe::Scheduled);
        b.Method("EveryFrame", &PhaseProbe::EveryFrame);
    }

    // Must be set before the first frame or routine resume, because the hooks use it without a
    // null check.
    Journal* journal = nullptr;
    // Read in Start, so it has to be set before the first step after the component is added.
    bool records_start = false;

    void Scheduled() { journal->push_back("scheduled call"); }
    Routine EveryFrame()
    {
        for (;;) {
            // Waiting first keeps the StartRoutine call itself out of the journal; each later
            // resume adds one entry.
            co_await NextFrame();
            journal->push_back("routine");
        }
    }

protected:
    void Start() override
    {
        if (records_start)
            journal->push_back("Start");
    }
    void Update() override { journal->push_back("Update"); }
    void LateUpdate() override { journal->push_back("LateUpdate"); }
};

TEST(Engine, OneFrameRunsItsPhasesInTheDocumentedOrder)
{
    Journal j;
    TestScene t;
    PhaseProbe& probe = t.Add<PhaseProbe>();
    probe.journal = &j;
    probe.StartRoutine("EveryFrame");
    // Gets the first probe's Start and the routine's first wait out of the way, so the cleared
    // journal holds a single frame.
    t.Step();
    j.clear();

    t.engine.PostInput([&] { j.push_back("input"); });
    t.engine.AddFixedStep([&](float) { j.push_back("fixed step"); });
    PhaseProbe& newcomer = t.Object("Newcomer").AddComponent<PhaseProbe>();
    newcomer.journal = &j;
    newcomer.records_start = true;
    // A zero delay does not call at once: the call comes later in the same frame, after the
    // Updates.
    probe.Invoke("Scheduled", 0);
    Recorder& doomed = t.Add<Recorder>("Doomed");
    doomed.on_destroy = [&](Recorder&) { j.push_back("destroy"); };
    Engine::Current().Destroy(doomed.Owner());
    t.engine.LoadScene("Next", 1, [&](::Scene&) { j.push_back("scene load"); });

    // A step of exactly one fixed delta gives one fixed step. Update and LateUpdate appear twice
    // because there are two probes, but "routine" once, as the newcomer started none.
    t.Step(Time::FixedDeltaTime());
    EXPECT_THAT(j, ElementsAre("input", "Start", "fixed step", "Update", "Update", "scheduled call",
                               "routine", "LateUpdate", "LateUpdate", "destroy", "scene load"));
    EXPECT_EQ(t.Scene().Name(), "Next");
}

TEST(Engine, FixedStepsCatchUpAndStopWhilePaused)
{
    TestScene t;
    int steps = 0;
    t.engine.AddFixedStep([&](float dt) {
        EXPECT_FLOAT_EQ(dt, Time::FixedDeltaTime());
        ++steps;
    });
    // Three fixed deltas in one frame are caught up with three calls, each receiving the fixed
    // delta and not the frame's length.
    t.Step(Time::FixedDeltaTime() * 3);
    EXPECT_EQ(steps, 3);
    Time::SetTimeScale(0);
    // With a time scale of 0 no fixed time builds up, so the count stays at 3 for the whole
    // second.
    t.Run(1);
    EXPECT_EQ(steps, 3);
    Time::SetTimeScale(1);
    t.Step(10); // a stall: bounded, not 500 steps
    EXPECT_EQ(steps, 3 + Engine::kMaxFixedStepsPerFrame);
}

TEST(Engine, AFailingHookIsLoggedAndTheFrameGoesOn)
{
    Journal j;
    TestScene t;
    Recorder& bad = Record(t.Object("Bad"), j, "bad");
    // Using an empty handle throws EngineError. The engine logs it with the component, hook and
    // object path, and still updates the next component.
    bad.on_update = [](Recorder&) { Handle<GameObject>()->SetActive(false); };
    Record(t.Object("Good"), j, "good");
    t.Step();
    EXPECT_THAT(j, testing::Contains("good:Update"));
    ASSERT_EQ(t.log.Errors().size(), 1u);
    EXPECT_THAT(t.log.Errors()[0], testing::HasSubstr("Recorder.Update on /Bad"));
}

TEST(Component, ComponentLookupsOnTheObjectAndUpTheParents)
{
    TestScene t;
    GameObject& root = t.Object("Root");
    Recorder& on_root = root.AddComponent<Recorder>();
    GameObject& leaf = root.CreateChild("Mid").CreateChild("Leaf");
    PhaseProbe* none = leaf.GetComponent<PhaseProbe>();
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(leaf.GetComponentInParent<Recorder>(), &on_root);
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(), &on_root);
    Recorder& on_leaf = leaf.AddComponent<Recorder>();
    // The search starts at the object itself, so the leaf's own recorder now hides the one on the
    // root.
    EXPECT_EQ(leaf.GetComponentInParent<Recorder>(), &on_leaf);
    EXPECT_EQ(on_leaf.GetComponent<Component>(), &on_leaf);
    // Counts the root's own components; the recorder on the leaf is left out.
    EXPECT_EQ(root.GetComponents<Recorder>().size(), 1u);
}
