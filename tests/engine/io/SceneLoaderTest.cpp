/*
 * Writes JSON scenes and prefabs into a temporary asset folder, loads them through the fixture,
 * and checks the two things a load yields: the list of problem messages and the objects now
 * standing in the scene. Prefab files have to be on disk before the scene that names them is
 * loaded. Where a test needs the plan itself, or a file the fixture would not write, it calls
 * SceneReader directly and stops before anything is built. The last test goes the other way and
 * checks what StateDump reports about a loaded scene. Each test makes its own fixture, so no
 * objects or files carry over.
 */
#include "engine/io/StateDump.h"
#include "tests/engine/io/LoaderFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

TEST(SceneLoader, BuildsObjectsComponentsAndFieldsOfEveryKind)
{
    LoaderFixture f;
    // Must exist before the load below, which resolves the truck's "skid" field by this prefab's
    // name.
    f.assets.Write("prefabs/Skid.json", R"({"name": "Skid", "tag": "Trail"})");
    // The paths in the fields take several forms. A leading slash starts at the scene's roots
    // ("/Yard/Driver"), a bare path starts at the object holding the component ("Wheels/Front"),
    // "." is that object itself, and ".." goes up to its parent, so "../Driver" from Truck is
    // Yard's other child.
    const auto problems = f.Load(R"({
      "note": "a yard with one truck",
      "objects": [
        {"name": "Yard", "children": [
          {"name": "Truck", "tag": "Player", "layer": 2, "position": [1, 2, 3], "rotation": [0, 90, 0],
           "scale": [2, 2, 2],
           "components": [{"type": "Truck", "fields": {
             "speed": 12, "gears": 5, "label": "Repair truck", "tint": "#ff8000", "offset": [0, 1.5, -2],
             "cargo": 1, "driver": "/Yard/Driver", "front": "Wheels/Front", "wheels": ["Wheels/Front", "Wheels/Back", null],
             "times": [60, 90.5], "skid": "Skid",
             "on_horn": [{"target": ".", "component": "Truck", "method": "Honk", "argument": 3},
                         {"target": "../Driver", "component": "Truck", "method": "Light"}]}}],
           "children": [{"name": "Wheels", "children": [
             {"name": "Front", "components": [{"type": "Wheel", "fields": {"radius": 0.4}}]},
             {"name": "Back", "active": false, "components": [{"type": "Wheel", "enabled": false}]}]}]},
          {"name": "Driver", "components": [{"type": "Truck"}]}]}
      ]})");
    EXPECT_THAT(problems, IsEmpty());

    GameObject* truck_object = f.t.Scene().FindPath("/Yard/Truck");
    ASSERT_NE(truck_object, nullptr);
    EXPECT_EQ(truck_object->Tag(), "Player");
    EXPECT_EQ(truck_object->Layer(), 2);
    EXPECT_EQ(truck_object->Transform().LocalPosition(), glm::vec3(1, 2, 3));
    // The angle comes back with a little rounding, so it gets a tolerance, while position and
    // scale must match exactly.
    EXPECT_NEAR(truck_object->Transform().LocalEulerAngles().y, 90, 1e-3);
    EXPECT_EQ(truck_object->Transform().LocalScale(), glm::vec3(2));

    Truck& truck = *truck_object->GetComponent<Truck>();
    EXPECT_FLOAT_EQ(truck.speed, 12);
    EXPECT_EQ(truck.gears, 5);
    EXPECT_EQ(truck.label, "Repair truck");
    // The colour's hex pairs are scaled from 0-255 to 0-1: the middle pair of "#ff8000" is 0x80,
    // which is 128, so green is 128/255, about 0.502.
    EXPECT_FLOAT_EQ(truck.tint.g, 128 / 255.0f);
    EXPECT_EQ(truck.offset, glm::vec3(0, 1.5f, -2));
    // An enum field is written in the file as its number, here 1.
    EXPECT_EQ(truck.cargo, Cargo::Bricks);
    GameObject* driver = f.t.Scene().FindPath("/Yard/Driver");
    EXPECT_EQ(truck.driver.Get(), driver);
    GameObject* front = f.t.Scene().FindPath("/Yard/Truck/Wheels/Front");
    GameObject* back = f.t.Scene().FindPath("/Yard/Truck/Wheels/Back");
    // The path names an object, but the field wants a component, so the loader goes on from the
    // object to the Wheel on it.
    EXPECT_EQ(truck.front.Get(), front->GetComponent<Wheel>());
    // The null entry keeps its place in the list, giving three entries rather than two. This has
    // to be an ASSERT, because the next lines index into the vector.
    ASSERT_EQ(truck.wheels.size(), 3u);
    EXPECT_EQ(truck.wheels[1].Get(), back->GetComponent<Wheel>());
    EXPECT_FALSE(truck.wheels[2]);
    EXPECT_THAT(truck.times, ElementsAre(60, 90.5f));
    // Asserted before it is dereferenced. The tag "Trail" is written in Skid.json alone, so it
    // shows that the name led to that file.
    ASSERT_TRUE(truck.skid);
    EXPECT_EQ(truck.skid->Root().Tag(), "Trail");
    EXPECT_FALSE(back->ActiveSelf());
    // "active" belongs to the object and "enabled" to the component. They are separate switches,
    // and GetComponent finds the wheel even with both off.
    EXPECT_FALSE(back->GetComponent<Wheel>()->Enabled());
    EXPECT_FLOAT_EQ(front->GetComponent<Wheel>()->radius, 0.4f);

    // One Invoke runs both calls in the list: the first passes its stored argument 3 to this
    // truck's own Honk, the second calls Light, which has no argument, on the Driver's truck.
    truck.on_horn.Invoke();
    EXPECT_THAT(truck.honks, ElementsAre(3));
    EXPECT_TRUE(driver->GetComponent<Truck>()->lit);
}

// A reference can point at an object further down the file, so the loader cannot fill it while
// making objects in order. The objects have to exist first, then the references are set, and Awake
// comes after both.
TEST(SceneLoader, ReferencesAreInPlaceBeforeAnyAwake)
{
    LoaderFixture f;
    // The truck comes first and refers to a wheel made after it.
    const auto problems = f.Load(R"({"objects": [
        {"name": "Truck", "components": [{"type": "Truck", "fields": {"speed": 7, "front": "/Spare"}}]},
        {"name": "Spare", "components": [{"type": "Wheel"}]}]})");
    EXPECT_THAT(problems, IsEmpty());
    Truck& truck = *f.t.Scene().FindPath("/Truck")->GetComponent<Truck>();
    // The values seen during Awake are checked rather than the fields themselves, which would look
    // right even if they had been filled in too late.
    EXPECT_FLOAT_EQ(truck.speed_at_awake, 7);
    EXPECT_TRUE(truck.front_at_awake);
}

// An instance starts as a copy of its prefab and is then changed in two ways: keys beside "prefab"
// set or extend the instance's root, while "overrides" reaches objects inside it by their path
// below that root.
TEST(SceneLoader, PrefabInstancesTakeOverridesAndAdditions)
{
    LoaderFixture f;
    f.assets.Write("prefabs/Excavator.json", R"({"name": "Excavator", "tag": "Player",
        "components": [{"type": "Truck", "fields": {"speed": 5, "gears": 3}}],
        "children": [{"name": "Arm", "children": [{"name": "Bucket", "components": [{"type": "Wheel"}]}]}]})");
    // A prefab may hold instances of another prefab, each with its own name and active flag.
    f.assets.Write("prefabs/Convoy.json", R"({"name": "Convoy", "children": [
        {"prefab": "Excavator", "name": "Lead"}, {"prefab": "Excavator", "name": "Tail", "active": false}]})");
    // The override for "front" gives the path "Arm/Bucket", which has to resolve inside this
    // instance. The second root gives no name and so keeps the prefab's own, Convoy.
    const auto problems = f.Load(R"({"objects": [
        {"prefab": "Excavator", "name": "Digger", "position": [4, 0, 0],
         "overrides": {"": {"components": {"Truck": {"speed": 9, "front": "Arm/Bucket"}}},
                       "Arm/Bucket": {"tag": "Bucket", "components": {"Wheel": {"radius": 1.5}}}},
         "components": [{"type": "Wheel"}],
         "children": [{"name": "Flag"}]},
        {"prefab": "Convoy"}]})");
    EXPECT_THAT(problems, IsEmpty());

    GameObject& digger = *f.t.Scene().FindPath("/Digger");
    EXPECT_EQ(digger.Tag(), "Player") << "kept from the prefab";
    EXPECT_EQ(digger.Transform().LocalPosition(), glm::vec3(4, 0, 0));
    Truck& truck = *digger.GetComponent<Truck>();
    // An override replaces just the fields it names: speed goes from 5 to 9, while gears, left out
    // of it, stays at the prefab's 3.
    EXPECT_FLOAT_EQ(truck.speed, 9);
    EXPECT_EQ(truck.gears, 3);
    GameObject& bucket = *digger.FindChild("Arm/Bucket");
    EXPECT_EQ(bucket.Tag(), "Bucket");
    EXPECT_FLOAT_EQ(bucket.GetComponent<Wheel>()->radius, 1.5f);
    EXPECT_EQ(truck.front.Get(), bucket.GetComponent<Wheel>());
    // Listed components and children are added to the prefab's, not put in their place: Truck plus
    // Wheel makes two components, Arm plus Flag two children.
    EXPECT_EQ(digger.ComponentCount(), 2u);
    EXPECT_EQ(digger.ChildCount(), 2u);
    // The nested instance is expanded in full, down to the bucket two levels below it.
    EXPECT_NE(f.t.Scene().FindPath("/Convoy/Lead/Arm/Bucket"), nullptr);
    EXPECT_FALSE(f.t.Scene().FindPath("/Convoy/Tail")->ActiveSelf());
}

TEST(SceneLoader, BadFilesGetAMessageNamingFileObjectAndField)
{
    struct Case
    {
        const char* scene;
        // Looked for as a part of a message, so a case may leave out the file name or the tail of
        // the text.
        const char* problem;
    };
    // The numeric cases guard against silent conversion. 4294967297 is 2^32 + 1, which cut down to
    // 32 bits would load as 1. 1e300 and -1e39 are valid doubles but lie beyond a float's largest
    // value of about 3.4e38, so they would turn into infinities. Other cases pair a valid path
    // with the wrong kind of object, such as "." on an object that has no Wheel.
    const Case cases[] = {
        {R"({"objects": [)", "scenes/test.json: malformed JSON"},
        {R"({"objects": [], "note": 1e999})", "scenes/test.json: cannot be read: "}, // out of range
        {R"([1, 2])", "scenes/test.json: expects {\"objects\": [...]}"},
        {R"({"objects": [], "things": 1})", "scenes/test.json: unknown key \"things\""},
        {R"({"objects": [{"name": "A", "colour": 1}]})", "scenes/test.json: /A: unknown key \"colour\""},
        {R"({"objects": [{"name": "A", "position": [1, 2]}]})", "/A: position: expects [x, y, z]"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "scenes/test.json: /A: unknown component type \"Nope\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Truck", "fields": {"nope": 1}}]}]})",
         "scenes/test.json: /A: Truck.nope: Truck has no field \"nope\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Truck", "fields": {"lit": true}}]}]})",
         "/A: Truck.lit: run-time state, which scene data cannot set"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Truck", "fields": {"speed": "fast"}}]}]})",
         "/A: Truck.speed: expects a number, not \"fast\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Truck", "fields": {"gears": 2.5}}]}]})",
         "/A: Truck.gears: expects a whole number, not 2.5"},
        // Never a different number from the one written.
        {R"({"objects": [{"name": "A", "components": [{"type": "Truck", "fields": {"gears": 4294967297}}]}]})",
         "/A: Truck.gears: expects a whole number within an int's range, not 4294967297"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Truck", "fields": {"speed": 1e300}}]}]})",
         "/A: Truck.speed: expects a number within a float's range, not 1e+300"},
        {R"({"objects": [{"name": "A", "position": [0, -1e39, 0]}]})",
         "/A: position: expects a number within a float's range"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Truck", "fields": {"driver": "/Nobody"}}]}]})",
         "/A: Truck.driver: no object at path \"/Nobody\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Truck", "fields": {"front": "."}}]}]})",
         "/A: Truck.front: expects an object with a Wheel"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Truck", "fields": {"wheels": ["."]}}]}]})",
         "/A: Truck.wheels: entry 0 expects an object with a Wheel"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Truck", "fields": {"wheels": [null, 3]}}]}]})",
         "/A: Truck.wheels: entry 1 expects a path, not 3"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Truck", "fields": {"on_horn":
            [{"target": ".", "component": "Truck", "method": "Beep"}]}}]}]})",
         "/A: Truck.on_horn: call 0 (Truck.Beep): Truck has no method \"Beep\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Truck", "fields": {"on_horn":
            [{"target": ".", "component": "Truck", "method": "Honk", "argument": "loud"}]}}]}]})",
         "/A: Truck.on_horn: call 0 (Truck.Honk) takes an int, not a string"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Truck", "fields": {"on_horn":
            [{"target": "/Nowhere", "component": "Truck", "method": "Light"}]}}]}]})",
         "/A: Truck.on_horn: call 0 no object at path \"/Nowhere\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Truck", "fields": {"skid": "Missing"}}]}]})",
         "/A: Truck.skid: no prefab named \"Missing\""},
        {R"({"objects": [{"prefab": "Loop"}]})", "prefabs/Loop.json: prefab cycle: Loop -> Again -> Loop"},
        {R"({"objects": [{"prefab": "../secrets"}]})", "prefabs/../secrets.json: not a prefab name"},
        {R"({"objects": [{"prefab": "Again", "overrides": {"Ghost": {"active": false}}}]})",
         "overrides: the prefab has no object \"Ghost\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        // A new fixture for each case, so that an object left by one scene cannot satisfy a path
        // in the next.
        LoaderFixture f;
        // Loop and Again contain each other, so reading either one comes back to itself. They are
        // written for all cases, though just a few use them.
        f.assets.Write("prefabs/Loop.json", R"({"name": "Loop", "children": [{"prefab": "Again"}]})");
        f.assets.Write("prefabs/Again.json", R"({"name": "Again", "children": [{"prefab": "Loop"}]})");
        const auto problems = f.Load(c.scene);
        // Contains rather than an exact list, since one bad file may bring more than one message:
        // the "Ghost" case instantiates Again, which also leads into the cycle.
        EXPECT_THAT(problems, testing::Contains(HasSubstr(c.problem)));
    }
}

TEST(SceneLoader, EveryProblemIsReportedAndTheRestStillLoads)
{
    LoaderFixture f;
    const auto problems = f.Load(R"({"objects": [
        {"name": "A", "components": [{"type": "Nope"}, {"type": "Truck", "fields": {"speed": "x", "gears": 4}}]},
        {"name": "B", "bogus": true}]})");
    // One each for the unknown type Nope, the text given for speed, and the unknown key bogus.
    EXPECT_EQ(problems.size(), 3u);
    // The truck follows a component that could not be made, and its gears follow a field that
    // could not be set. Both still come through, as does B despite its unknown key.
    Truck* truck = f.t.Scene().FindPath("/A")->GetComponent<Truck>();
    ASSERT_NE(truck, nullptr);
    EXPECT_EQ(truck->gears, 4);
    EXPECT_NE(f.t.Scene().FindPath("/B"), nullptr);
}

TEST(SceneLoader, LimitsOnSizeDepthAndObjectCount)
{
    {
        LoaderFixture f;
        f.assets.Write("scenes/huge.json", "");
        // Growing the file on disk puts it one byte over the limit without building 16 MiB of text
        // in memory.
        std::filesystem::resize_file(f.assets.path / "scenes/huge.json", LoadLimits::kMaxFileBytes + 1);
        SceneProblems problems;
        // Nothing is returned for a file that is too big, unlike the object limit further down,
        // where a shortened plan comes back.
        EXPECT_FALSE(SceneReader(f.assets.path, problems).ReadScene("huge.json"));
        EXPECT_THAT(problems.List(), ElementsAre(HasSubstr("more than the 16777216 a scene file may have")));
    }
    {
        LoaderFixture f;
        // Refused before it is parsed: 200,000 deep would overflow a recursive parser's stack.
        for (const size_t depth : {300, 200'000}) {
            // 300 is a little over the limit of 256. 200,000 is there to show that depth is
            // measured without recursion.
            const std::string deep = std::string(depth, '[') + std::string(depth, ']');
            EXPECT_THAT(f.Load(R"({"objects": )" + deep + "}"),
                        ElementsAre(HasSubstr("scenes/test.json: nested deeper than 256 levels")));
        }
        // Brackets in strings, an escaped quote among them, are no nesting.
        const std::string brackets = std::string(300, '[') + R"(\")" + std::string(300, '{');
        // The text is 300 opening brackets, an escaped quote, then 300 opening braces. A scan that
        // took the escaped quote for the end of the string would count the braces as nesting and
        // refuse the file. It is tried both in an object's name and in a top-level note.
        EXPECT_THAT(
            f.Load(R"({"objects": [{"name": ")" + brackets + R"("}], "note": ")" + brackets + R"("})"),
            testing::IsEmpty());
    }
    {
        LoaderFixture f;
        std::string nested = R"({"name": "N"})";
        // Seventy wrappings around the innermost object make 71 levels of objects, past the limit
        // of 64. Each wrapping adds one brace and one bracket, so the whole text is 143 levels
        // deep, still under the 256 allowed for JSON, and it is the object limit that answers.
        for (int i = 0; i < 70; ++i)
            nested = R"({"name": "N", "children": [)" + nested + "]}";
        EXPECT_THAT(f.Load(R"({"objects": [)" + nested + "]}"),
                    ElementsAre(HasSubstr("objects nested deeper than 64 levels")));
    }
    {
        // Crowd is its root plus 1000 children, 1001 objects in all. 99 instances make 99,099
        // objects and fit; a hundredth would make 100,100. Using a prefab keeps the files small
        // while the expanded count is large.
        LoaderFixture f;
        std::string children;
        for (int i = 0; i < 1000; ++i)
            children += std::string(i ? "," : "") + R"({"name": "c"})";
        f.assets.Write("prefabs/Crowd.json", R"({"name": "Crowd", "children": [)" + children + "]}");
        std::string instances;
        for (int i = 0; i < 101; ++i)
            instances += std::string(i ? "," : "") + R"({"prefab": "Crowd"})";
        SceneProblems problems;
        f.assets.Write("scenes/crowd.json", R"({"objects": [)" + instances + "]}");
        auto plan = SceneReader(f.assets.path, problems).ReadScene("crowd.json");
        // Two of the 101 instances do not fit, yet the limit is reported once.
        EXPECT_THAT(problems.List(), ElementsAre(HasSubstr("more than 100000 objects")));
        ASSERT_TRUE(plan);
        // An instance goes in whole or not at all, so the plan stops at 99 roots rather than
        // filling up to the exact limit with part of a crowd.
        EXPECT_EQ(plan->roots.size(), 99u) << "the instances that fit";
        EXPECT_LE(plan->object_count, LoadLimits::kMaxObjects);
    }
}

TEST(StateDump, EachObjectHasItsTransformAndEachComponentItsRunTimeStateBesideItsFields)
{
    LoaderFixture f;
    ASSERT_TRUE(f.Load(R"({"objects": [{"name": "Yard", "position": [10, 0, 0], "children": [
        {"name": "Truck", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
         "components": [{"type": "Truck", "fields": {"speed": 4}}]}]}]})")
                    .empty());
    GameObject& truck = *f.t.Scene().FindPath("/Yard/Truck");
    truck.GetComponent<Truck>()->Honk(2);
    // Objects are keyed by their scene path. The entry is copied out of the temporary dump, so the
    // reference taken to its component below stays valid.
    const nlohmann::json dump = StateDump::Take(f.t.engine)["objects"]["/Yard/Truck"];
    EXPECT_EQ(dump["transform"]["local_position"], nlohmann::json({1.0, 2.0, 3.0}));
    // World position: Yard stands at x = 10 without turn or scale, so the truck's local x of 1
    // becomes 11.
    EXPECT_EQ(dump["transform"]["position"], nlohmann::json({11.0, 2.0, 3.0}));
    EXPECT_NEAR(dump["transform"]["rotation"][1].get<double>(), 90, 1e-3);
    EXPECT_EQ(dump["transform"]["local_scale"], nlohmann::json({2.0, 2.0, 2.0}));
    const nlohmann::json& component = dump["components"][0];
    EXPECT_EQ(component["fields"]["speed"], 4.0);
    // The whole state object is compared, so an extra entry would fail too. "honked" is 1 because
    // Honk ran once; it is the number of honks, not the argument 2.
    EXPECT_EQ(component["state"], nlohmann::json({{"lit", false}, {"honked", 1}}));
    EXPECT_FALSE(component["fields"].contains("honked")) << "state is not scene data";
}
