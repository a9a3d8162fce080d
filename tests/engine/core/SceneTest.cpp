/*
 * Checks look-ups, changes to the object tree and scene loading. FindFixture builds a small tree
 * with a repeated name and an inactive branch, so results show both order and visibility. Look-ups
 * by name or tag skip objects that are inactive in the hierarchy, while look-ups by path reach
 * them. The remaining tests move objects between parents and load a scene, which replaces the old
 * one at the end of the frame.
 */
#include "engine/reflect/Binder.h"
#include "tests/support/Recorder.h"
#include "tests/support/TestScene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;
using Journal = std::vector<std::string>;

// Roots in creation order, each followed depth first by its children:
//   A(tag Player) { A1(Player) { A11(Player) } , A2(inactive, Player) { A21(Player) } }, B(Player), A
struct FindFixture
{
    TestScene t;
    // The initializers build the tree in declaration order, and the expected look-up results
    // depend on it. Moving a line changes the order of roots or children.
    GameObject& a = t.Object("A");
    GameObject& a1 = a.CreateChild("A1");
    GameObject& a11 = a1.CreateChild("A11");
    GameObject& a2 = a.CreateChild("A2");
    GameObject& a21 = a2.CreateChild("A21");
    GameObject& b = t.Object("B");
    GameObject& second_a = t.Object("A");

    FindFixture()
    {
        for (GameObject* o : {&a, &a1, &a11, &a2, &a21, &b, &second_a})
            o->SetTag("Player");
        // A21 stays active itself but is hidden along with its parent.
        a2.SetActive(false);
    }
};

TEST(Scene, FindsSeeActiveObjectsOnlyInADepthFirstOrder)
{
    FindFixture f;
    EXPECT_EQ(f.t.Scene().Find("A"), &f.a);
    EXPECT_EQ(f.t.Scene().Find("A11"), &f.a11);
    EXPECT_EQ(f.t.Scene().Find("A2"), nullptr);
    EXPECT_EQ(f.t.Scene().Find("A21"), nullptr) << "active itself, but under an inactive parent";
    EXPECT_EQ(f.t.Scene().FindWithTag("Player"), &f.a);
    EXPECT_THAT(f.t.Scene().FindAllWithTag("Player"), ElementsAre(&f.a, &f.a1, &f.a11, &f.b, &f.second_a));

    // Hides the whole branch, so the name look-up goes on to the second A and the tag look-up
    // passes A1 and A11 to reach B.
    f.a.SetActive(false);
    EXPECT_EQ(f.t.Scene().Find("A"), &f.second_a);
    EXPECT_EQ(f.t.Scene().FindWithTag("Player"), &f.b);
    EXPECT_EQ(f.t.Scene().FindWithTag("Nobody"), nullptr);
}

// A look-up by tag keeps what it found: each kind of change to the tree must show
// in the next one, in look-up order.
TEST(Scene, TagLookupsFollowEveryChangeToTheTree)
{
    FindFixture f;
    Scene& scene = f.t.Scene();
    // This first look-up makes the scene hold a result, so the changes below test that an existing
    // one is refreshed.
    ASSERT_THAT(scene.FindAllWithTag("Player"), ElementsAre(&f.a, &f.a1, &f.a11, &f.b, &f.second_a));
    f.a1.SetTag("Untagged");
    EXPECT_THAT(scene.FindAllWithTag("Player"), ElementsAre(&f.a, &f.a11, &f.b, &f.second_a)) << "re-tagged";
    f.a2.SetActive(true);
    EXPECT_THAT(scene.FindAllWithTag("Player"), ElementsAre(&f.a, &f.a11, &f.a2, &f.a21, &f.b, &f.second_a))
        << "shown again";
    // B was ahead of the second A as a root; as its child it now comes after it.
    f.b.SetParent(&f.second_a);
    EXPECT_THAT(scene.FindAllWithTag("Player"), ElementsAre(&f.a, &f.a11, &f.a2, &f.a21, &f.second_a, &f.b))
        << "moved";
    GameObject& late = f.a.CreateChild("Late");
    late.SetTag("Player");
    EXPECT_THAT(scene.FindAllWithTag("Player"),
                ElementsAre(&f.a, &f.a11, &f.a2, &f.a21, &late, &f.second_a, &f.b))
        << "made";
    f.t.engine.Destroy(f.a2);
    // Destroy takes effect at the end of a frame, so A2 and A21 leave the results after this step.
    f.t.Step();
    EXPECT_THAT(scene.FindAllWithTag("Player"), ElementsAre(&f.a, &f.a11, &late, &f.second_a, &f.b))
        << "destroyed";
    EXPECT_EQ(scene.FindWithTag("Player"), &f.a);
}

TEST(Scene, PathLookupsReachInactiveObjects)
{
    FindFixture f;
    EXPECT_EQ(f.t.Scene().FindPath("/A/A2/A21"), &f.a21);
    EXPECT_EQ(f.t.Scene().FindPath("/B"), &f.b);
    EXPECT_EQ(f.t.Scene().FindPath("/A/Missing"), nullptr);
    EXPECT_EQ(f.t.Scene().FindPath(""), nullptr);
    // The path is relative to the object, so it has no leading slash and leaves out the object's
    // own name.
    EXPECT_EQ(f.a.FindChild("A2/A21"), &f.a21);
    EXPECT_EQ(f.a21.Path(), "/A/A2/A21");
    EXPECT_THROW(f.a.Child(5), EngineError);
}

TEST(Scene, ReparentingKeepsOrResetsTheWorldPlacementAndRefusesCycles)
{
    TestScene t;
    GameObject& holder = t.Object("Holder");
    holder.Transform().SetPosition({10, 0, 0});
    holder.Transform().SetLocalScale({2, 2, 2});
    GameObject& kept = t.Object("Kept");
    kept.Transform().SetPosition({1, 2, 3});
    GameObject& moved = t.Object("Moved");
    moved.Transform().SetPosition({1, 2, 3});

    // Keeping the world placement recalculates the local one: under a parent of scale 2 the local
    // scale becomes 1 / 2 = 0.5.
    kept.SetParent(&holder, true);
    // Keeping the local values lets the parent move the object: world x becomes 10 + 2 * 1 = 12.
    moved.SetParent(&holder, false);
    const glm::vec3 kept_position = kept.Transform().Position();
    EXPECT_NEAR(kept_position.x, 1, 1e-5);
    EXPECT_NEAR(kept_position.z, 3, 1e-5);
    EXPECT_NEAR(kept.Transform().LocalScale().x, 0.5f, 1e-6);
    EXPECT_EQ(moved.Transform().LocalPosition(), glm::vec3(1, 2, 3));
    EXPECT_NEAR(moved.Transform().Position().x, 12, 1e-5);
    EXPECT_EQ(holder.ChildCount(), 2u);
    EXPECT_EQ(&holder.Child(1), &moved);

    // Kept is already a child of Holder, so this would close a loop.
    EXPECT_THROW(holder.SetParent(&kept), EngineError);
    // A null parent makes it a root again, placed after Holder. Moved stays a child, which leaves
    // two roots.
    kept.SetParent(nullptr);
    EXPECT_EQ(t.Scene().RootCount(), 2u);
    EXPECT_EQ(&t.Scene().Root(1), &kept);
    EXPECT_EQ(kept.Parent(), nullptr);
}

TEST(Scene, MovingUnderAnInactiveParentDisables)
{
    Journal j; // outlives the engine, whose teardown still writes to it
    TestScene t;
    GameObject& off = t.Object("Off");
    off.SetActive(false);
    GameObject& o = t.Object("O");
    Record(o, j, "o");
    // Neither object changes its own active flag; the move alone makes O inactive in the hierarchy
    // and runs OnDisable at once.
    o.SetParent(&off);
    EXPECT_THAT(j, ElementsAre("o:Awake", "o:OnEnable", "o:OnDisable"));
}

TEST(Scene, LoadTakesEffectAtTheEndOfTheFrameAndKeepsMarkedObjects)
{
    Journal j;
    TestScene t;
    GameObject& settings = t.Object("Settings");
    Record(settings.CreateChild("Inner"), j, "kept");
    // The mark is set on a grandchild-free sibling of Inner but covers everything under Settings,
    // which is why Inner survives the load too.
    settings.CreateChild("Deep").KeepAcrossLoads(); // marks its root
    Recorder& menu = Record(t.Object("Menu"), j, "menu");
    t.Step();
    j.clear();

    menu.on_update = [&](Recorder&) {
        // The load is a request: the old scene is still current on the line after it, and the
        // callback builds the new one at the end of the frame.
        t.engine.LoadScene("Level", 5, [&](::Scene& s) {
            Recorder& r = s.CreateObject("Level").AddComponent<Recorder>();
            r.journal = &j; // set before its Awake: hooks wait until the scene is built
            r.label = "level";
        });
        j.push_back("in scene " + std::to_string(t.Scene().BuildIndex()));
    };
    t.Step();

    EXPECT_EQ(t.Scene().Name(), "Level");
    EXPECT_EQ(t.Scene().BuildIndex(), 5);
    // The same object as before and not a copy. It gets no new Awake or OnEnable in the journal
    // below.
    EXPECT_EQ(t.Scene().FindPath("/Settings/Inner"), &settings.Child(0));
    EXPECT_EQ(&settings.Scene(), &t.Scene());
    EXPECT_EQ(t.Scene().FindPath("/Menu"), nullptr);
    EXPECT_THAT(j,
                ElementsAre("kept:Update", "menu:Update", "in scene -1", "kept:LateUpdate", "menu:LateUpdate",
                            "menu:OnDisable", "menu:OnDestroy", "level:Awake", "level:OnEnable"));
}
