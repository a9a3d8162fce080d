/*
 * Checks that classes can describe their fields and methods by name, and that values and calls
 * passed through those descriptions reach the real members or are refused with a clear message.
 * Small asset and component classes serve as subjects; the richest of them binds a field for each
 * kind of value and methods with different arguments. Tests look up a description through the
 * component's class, use it, then read the plain members to see what arrived. Refusals come as
 * EngineError, and their text is part of what is checked.
 */
#include "engine/reflect/Binder.h"
#include "engine/core/ClassInfo.h"
#include "tests/support/TestScene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::HasSubstr;

// Enum values travel as plain integers. None is -1, so a fresh Panel differs from both values the
// tests set, 0 and 1.
enum class Shape
{
    None = -1,
    Square = 0,
    Circle = 1
};

class Sprite final : public Asset
{
public:
    using Asset::Asset;
};

// Shares only the Asset base with Sprite, so it can stand for an asset of the wrong class in a
// field that wants a Sprite.
class Sound final : public Asset
{
public:
    using Asset::Asset;
};

class Label final : public Component
{
};

// Exists to supply a method that does not belong to Panel, for the call that must be refused.
class Pinger final : public Component
{
public:
    static void Bind(Binder<Pinger>& b) { b.Method("Ping", &Pinger::Ping); }
    void Ping() {}
};

class Panel final : public Component
{
public:
    // The strings are the names that lookups use, and they need not match the members: "Handle" is
    // bound to HandleName. Renaming a string breaks the lookups and the expected messages below.
    static void Bind(Binder<Panel>& b)
    {
        b.Field("count", &Panel::count)
            .Field("speed", &Panel::speed)
            .Field("visible", &Panel::visible)
            .Field("title", &Panel::title)
            .Field("shape", &Panel::shape)
            .Field("offset", &Panel::offset)
            .Field("tint", &Panel::tint)
            .Field("target", &Panel::target)
            .Field("label", &Panel::label)
            .Field("icon", &Panel::icon)
            .Field("times", &Panel::times)
            .Field("labels", &Panel::labels);
        b.Method("Show", &Panel::Show)
            .Method("SetCount", &Panel::SetCount)
            .Method("SetSpeed", &Panel::SetSpeed)
            .Method("SetVisible", &Panel::SetVisible)
            .Method("Handle", &Panel::HandleName)
            .Method("SetShape", &Panel::SetShape)
            .Method("Fade", &Panel::Fade)
            .Method("Place", &Panel::Place);
        // State is read through a const getter instead of a member, yet it is found with FindField
        // like the other fields.
        b.State("shown", &Panel::Shown);
    }

    int count = 0;
    float speed = 0;
    bool visible = false;
    std::string title;
    Shape shape = Shape::None;
    glm::vec3 offset{0};
    Color tint;
    Handle<GameObject> target;
    Handle<Label> label;
    std::shared_ptr<Sprite> icon;
    std::vector<float> times;
    std::vector<Handle<Label>> labels;
    // Not bound. Methods write here as they run, so a test can check both that a call arrived and
    // in which order.
    std::vector<std::string> calls;

    void Show() { calls.push_back("Show"); }
    void SetCount(int value) { count = value; }
    void SetSpeed(float value) { speed = value; }
    void SetVisible(bool value) { visible = value; }
    void HandleName(const std::string& name) { calls.push_back(name); }
    void SetShape(Shape value) { shape = value; }
    void Place(int at, float how_fast, bool shown)
    {
        count = at;
        speed = how_fast;
        visible = shown;
    }
    int Shown() const { return static_cast<int>(calls.size()); }
    // Split by one frame wait, so the record shows which part ran at the call and which after the
    // next step.
    Routine Fade()
    {
        calls.push_back("fade begins");
        co_await NextFrame();
        calls.push_back("fade ends");
    }
};

namespace {
// A failed ASSERT leaves only this helper, not the calling test; it is here to keep a missing
// field from being dereferenced.
void Set(Component& c, std::string_view field, FieldValue value)
{
    const FieldInfo* f = c.Class().FindField(field);
    ASSERT_NE(f, nullptr) << field;
    f->set(c, value);
}
} // namespace

TEST(Binder, FieldsOfEveryKindGoThroughFieldValues)
{
    TestScene t;
    GameObject& o = t.Object("Panel");
    Panel& p = o.AddComponent<Panel>();
    GameObject& labelled = t.Object("Label");
    Label& label = labelled.AddComponent<Label>();
    auto sprite = std::make_shared<Sprite>("pause_normal");

    Set(p, "count", {3});
    Set(p, "speed", {2}); // a whole number is a float too
    Set(p, "visible", {true});
    Set(p, "title", {std::string("Level Failed")});
    // The integer 1 becomes Shape::Circle.
    Set(p, "shape", {1});
    Set(p, "offset", {glm::vec3(1, 2, 3)});
    Set(p, "tint", {Color{1, 0, 0, 1}});
    Set(p, "target", {ObjectRef{&labelled}});
    Set(p, "label", {ObjectRef{&labelled}}); // an object stands for its component of the field's class
    // Handed over as a pointer to the Asset base, so the setter has to find out for itself that it
    // holds a Sprite.
    Set(p, "icon", {std::shared_ptr<Asset>(sprite)});
    Set(p, "times", {FieldList{{60}, {90.5f}}});
    // The empty second entry keeps its place in the list as an empty handle, so the size stays 2.
    Set(p, "labels", {FieldList{{ComponentRef{&label}}, {}}});

    EXPECT_EQ(p.count, 3);
    EXPECT_FLOAT_EQ(p.speed, 2);
    EXPECT_TRUE(p.visible);
    EXPECT_EQ(p.title, "Level Failed");
    EXPECT_EQ(p.shape, Shape::Circle);
    EXPECT_EQ(p.offset, glm::vec3(1, 2, 3));
    EXPECT_EQ(p.tint, (Color{1, 0, 0, 1}));
    EXPECT_EQ(p.target.Get(), &labelled);
    EXPECT_EQ(p.label.Get(), &label);
    EXPECT_EQ(p.icon, sprite);
    EXPECT_THAT(p.times, testing::ElementsAre(60, 90.5f));
    ASSERT_EQ(p.labels.size(), 2u);
    EXPECT_EQ(p.labels[0].Get(), &label);
    EXPECT_FALSE(p.labels[1]);

    // An array is described in two levels: its own kind, then the kind of its elements and the
    // class they point to, given by name.
    const FieldInfo* labels = p.Class().FindField("labels");
    EXPECT_EQ(labels->type.kind, FieldKind::Array);
    EXPECT_EQ(labels->type.element, FieldKind::Component);
    EXPECT_EQ(labels->type.target, "Label");
    EXPECT_EQ(std::get<FieldList>(labels->get(p).value).size(), 2u);
}

TEST(Binder, WrongValuesAreRefusedWithAReason)
{
    TestScene t;
    Panel& p = t.Add<Panel>();
    GameObject& bare = t.Object("Bare");
    struct Case
    {
        const char* field;
        FieldValue value;
        const char* reason;
    };
    // No value is bent to fit: 1 is not taken for true. Entries count from 0, so in the list
    // {1.0f, true} the bad one is entry 1.
    const Case cases[] = {
        {"count", {std::string("three")}, "expects an integer"},
        {"visible", {1}, "expects true or false"},
        {"label", {ObjectRef{&bare}}, "expects an object with a Label"},
        {"label", {ComponentRef{&p}}, "expects a Label"},
        {"target", {ComponentRef{&p}}, "expects an object"},
        {"icon", {std::shared_ptr<Asset>(std::make_shared<Sound>("beep"))}, "expects a Sprite asset"},
        {"times", {FieldList{{1.0f}, {true}}}, "entry 1 expects a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        try {
            p.Class().FindField(c.field)->set(p, c.value);
            // Reached only if the setter did not throw. ADD_FAILURE records the failure and lets
            // the remaining cases run.
            ADD_FAILURE() << "accepted";
        } catch (const EngineError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.reason));
        }
    }
}

TEST(Binder, MethodsAreCalledByNameWithTheirArgument)
{
    TestScene t;
    Panel& p = t.Add<Panel>();
    p.Call("Show");
    p.Call("SetCount", 4);
    p.Call("SetSpeed", 3); // int widens to float
    p.Call("SetVisible", true);
    p.Call("Handle", std::string("Retry"));
    p.Call("SetShape", 0);
    p.Call("Fade"); // a routine: started, first part now
    EXPECT_EQ(p.count, 4);
    EXPECT_FLOAT_EQ(p.speed, 3);
    EXPECT_TRUE(p.visible);
    EXPECT_EQ(p.shape, Shape::Square);
    EXPECT_THAT(p.calls, testing::ElementsAre("Show", "Retry", "fade begins"));
    // The step carries the routine past its NextFrame wait to its last line.
    t.Step();
    EXPECT_EQ(p.calls.back(), "fade ends");

    EXPECT_EQ(p.Class().FindMethod("SetShape")->arg, ArgKind::Enum);
    EXPECT_TRUE(p.Class().FindMethod("Fade")->routine);
}

TEST(Binder, BadCallsNameTheClassAndTheMethod)
{
    TestScene t;
    Panel& p = t.Add<Panel>();
    struct Case
    {
        const char* method;
        MethodArg arg;
        const char* message;
    };
    // Empty braces stand for a call without an argument. A float is refused for an int, although
    // the test above lets an int widen to a float.
    const Case cases[] = {
        {"Hide", {}, "Panel has no method \"Hide\""},
        {"SetCount", {}, "Panel.SetCount takes an int, not no argument"},
        {"SetCount", {1.5f}, "Panel.SetCount takes an int, not a float"},
        {"Show", {1}, "Panel.Show takes no argument, not an int"},
        {"Handle", {true}, "Panel.Handle takes a string, not a bool"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        try {
            p.Call(c.method, c.arg);
            ADD_FAILURE() << "no error";
        } catch (const EngineError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    // Here the method's description is passed directly, so no lookup by name can catch the
    // mistake; the call itself has to compare the classes.
    try {
        p.Call(ClassOf<Pinger>().Method("Ping"));
        ADD_FAILURE() << "a method of another class ran";
    } catch (const EngineError& e) {
        EXPECT_STREQ(e.what(), "Pinger.Ping called on a Panel");
    }
}

TEST(Binder, ClassesAreFoundByNameAndCreateTheirComponents)
{
    TestScene t;
    (void)ClassOf<Panel>();
    // ClassOf<Panel> runs just before this, so the lookup does not lean on another test having
    // used the class first.
    const ClassInfo* panel = ClassRegistry::Find("Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Name(), "Panel");
    EXPECT_EQ(ClassRegistry::Find("Nonesuch"), nullptr);
    Component& made = t.Object("Made").AddComponent(*panel);
    EXPECT_NE(dynamic_cast<Panel*>(&made), nullptr);
    // Compared by address: the component reports the very ClassInfo that the registry returned.
    EXPECT_EQ(&made.Class(), panel);
}

TEST(Binder, AnOperationOfSeveralArgumentsIsForScriptsOnly)
{
    TestScene t;
    Panel& panel = t.Add<Panel>("Panel");
    const MethodInfo& place = panel.Class().Method("Place");
    EXPECT_TRUE(place.TakesSeveral());
    EXPECT_EQ(place.ArgsText(), "an int, a float, a bool");
    // Every position must fit and the count must match: {3, true} is one short, and in {3, 2.5f,
    // 1} the last value is an int where a bool is wanted.
    EXPECT_TRUE(place.AcceptsAll({3, 2, true})) << "an int does for a float";
    EXPECT_FALSE(place.AcceptsAll({3, true}));
    EXPECT_FALSE(place.AcceptsAll({3, 2.5f, 1}));
    place.CallWith(panel, {3, 2, true});
    EXPECT_EQ(panel.count, 3);
    EXPECT_FLOAT_EQ(panel.speed, 2);
    EXPECT_TRUE(panel.visible);
    EXPECT_THROW(place.CallWith(panel, {3}), EngineError);
    // Call, Invoke and a resolved CallSpec each carry one argument at most here, so a method of
    // three is refused in all of them and runs through CallWith.
    EXPECT_THROW(panel.Call(place), EngineError) << "not one argument";
    EXPECT_THROW(panel.Invoke("Place", 1), EngineError) << "nor scheduled";
    CallSpec call{{&t.Object("Panel")}, "Panel", "Place", 1, false};
    EXPECT_THROW(CallList::Resolve({call}), EngineError) << "nor a scene's call";

    const FieldInfo* shown = panel.Class().FindField("shown");
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->IsState());
    // Show adds one entry to the still empty record, since Place writes none, and the getter
    // therefore gives 1.
    panel.Show();
    EXPECT_EQ(std::get<int>(shown->get(panel).value), 1) << "state through a getter";
}
