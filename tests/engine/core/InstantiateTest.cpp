/*
 * Checks what Instantiate copies from a template tree. TemplateFixture builds a Skid object with a
 * Tip child, whose Trail component refers to objects inside the tree and to one outside it. Tests
 * copy it and expect inner references to point into the copy, outer ones to stay, and values to be
 * set before Awake. Active and enabled states carry over too.
 */
#include "engine/reflect/Binder.h"
#include "tests/support/Recorder.h"
#include "tests/support/TestScene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;

// A template with references inside and outside its own tree.
class Trail final : public Component
{
public:
    static void Bind(Binder<Trail>& b)
    {
        b.Field("width", &Trail::width);
        b.Field("tip", &Trail::tip);
        b.Field("owner_recorder", &Trail::owner_recorder);
        b.Field("world", &Trail::world);
        b.Field("points", &Trail::points);
    }

    float width = 0;
    Handle<GameObject> tip;          // inside the template
    Handle<Recorder> owner_recorder; // inside the template
    Handle<GameObject> world;        // outside it
    std::vector<Handle<GameObject>> points;
    // Stays at -1 until Awake runs, which tells a sleeping copy from a woken one. It is not bound,
    // and a copy starts from -1 instead of the original's value.
    float width_at_awake = -1;

protected:
    void Awake() override { width_at_awake = width; }
};

struct TemplateFixture
{
    TestScene t;
    GameObject& world = t.Object("World");
    GameObject& original = t.Object("Skid");
    GameObject& tip = original.CreateChild("Tip");
    // The original is active, so its Awake runs here, while width is still 0. The 0.25 seen in a
    // copy's Awake therefore comes from copying the field first.
    Trail& trail = original.AddComponent<Trail>();
    Recorder& recorder = tip.AddComponent<Recorder>();

    TemplateFixture()
    {
        original.SetTag("Trail");
        original.Transform().SetPosition({1, 2, 3});
        trail.width = 0.25f;
        trail.tip = tip;
        trail.owner_recorder = recorder;
        trail.world = world;
        // One reference inside the tree and one outside, so the copied list must repoint the first
        // and keep the second.
        trail.points = {tip, world};
        recorder.label = "copied";
    }
};

TEST(Instantiate, CopiesTheTreeWithFieldValuesAndRepointsInnerReferences)
{
    TemplateFixture f;
    GameObject& copy = f.t.Scene().Instantiate(f.original);
    EXPECT_EQ(copy.Name(), "Skid(Clone)");
    EXPECT_EQ(copy.Tag(), "Trail");
    EXPECT_EQ(copy.Transform().Position(), glm::vec3(1, 2, 3));
    ASSERT_EQ(copy.ChildCount(), 1u);
    GameObject& copied_tip = copy.Child(0);
    EXPECT_EQ(copied_tip.Name(), "Tip") << "only the copy's root is renamed";

    Trail* trail = copy.GetComponent<Trail>();
    ASSERT_NE(trail, nullptr);
    EXPECT_FLOAT_EQ(trail->width, 0.25f);
    EXPECT_FLOAT_EQ(trail->width_at_awake, 0.25f) << "fields are in place before Awake";
    EXPECT_EQ(trail->tip.Get(), &copied_tip);
    EXPECT_EQ(trail->owner_recorder.Get(), copied_tip.GetComponent<Recorder>());
    EXPECT_EQ(trail->world.Get(), &f.world);
    EXPECT_THAT(trail->points, ElementsAre(Handle<GameObject>(copied_tip), Handle<GameObject>(f.world)));
    EXPECT_EQ(copied_tip.GetComponent<Recorder>()->label, "copied");
    EXPECT_EQ(f.t.Scene().Find("Skid(Clone)"), &copy);
}

TEST(Instantiate, CopyOfAnInactiveTemplateStaysAsleepAndCanBePlaced)
{
    TemplateFixture f;
    // The copy takes over this inactive state even under an active parent, so its Awake does not
    // run.
    f.original.SetActive(false);
    GameObject& parent = f.t.Object("Parent");
    GameObject& copy = f.t.Scene().Instantiate(f.original, &parent);
    EXPECT_EQ(copy.Parent(), &parent);
    EXPECT_FALSE(copy.ActiveSelf());
    EXPECT_FLOAT_EQ(copy.GetComponent<Trail>()->width_at_awake, -1);

    // Woken again, as a copy made now would otherwise be inactive like the one above.
    f.original.SetActive(true);
    GameObject& placed =
        f.t.Scene().Instantiate(f.original, glm::vec3(5, 0, 5), Transform::FromEuler({0, 90, 0}));
    EXPECT_EQ(placed.Transform().Position(), glm::vec3(5, 0, 5));
    EXPECT_NEAR(placed.Transform().EulerAngles().y, 90, 1e-3);
}

TEST(Instantiate, DisabledComponentsStayDisabled)
{
    TemplateFixture f;
    // The flag belongs to a component on the child, so this also covers state below the root of
    // the copy.
    f.recorder.SetEnabled(false);
    GameObject& copy = f.t.Scene().Instantiate(f.original);
    EXPECT_FALSE(copy.Child(0).GetComponent<Recorder>()->Enabled());
}
