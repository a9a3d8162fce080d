/*
 * Gives loader tests two bound component types and a fixture that turns scene text into live
 * objects. Load writes the text to a temporary assets folder, reads it into a plan, builds the
 * plan into the test scene and returns the problems met on the way. Truck records its calls and
 * what it held on waking, so a test can check both values and order.
 */
#pragma once
#include "engine/io/AssetRegistry.h"
#include "engine/io/SceneLoader.h"
#include "engine/reflect/Binder.h"
#include "engine/reflect/CallList.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestScene.h"

#include <vector>

enum class Cargo
{
    // Kept apart from 0, so a Truck whose cargo was not set differs from one carrying Sand.
    None = -1,
    Sand = 0,
    Bricks = 1
};

class Wheel final : public Component
{
public:
    static void Bind(Binder<Wheel>& b) { b.Field("radius", &Wheel::radius); }
    float radius = 0;
};

// A component with a field of every kind, and what it saw when it woke.
class Truck final : public Component
{
public:
    static void Bind(Binder<Truck>& b)
    {
        b.Field("speed", &Truck::speed)
            .Field("gears", &Truck::gears)
            .Field("label", &Truck::label)
            .Field("tint", &Truck::tint)
            .Field("offset", &Truck::offset)
            .Field("cargo", &Truck::cargo)
            .Field("driver", &Truck::driver)
            .Field("front", &Truck::front)
            .Field("wheels", &Truck::wheels)
            .Field("times", &Truck::times)
            .Field("on_horn", &Truck::on_horn)
            .Field("skid", &Truck::skid);
        // A state can be a data member, as lit is, or a value worked out by a method, as Honked is
        // from the recorded calls.
        b.State("lit", &Truck::lit).State("honked", &Truck::Honked);
        b.Method("Honk", &Truck::Honk).Method("Light", &Truck::Light);
    }
    int Honked() const { return static_cast<int>(honks.size()); }

    float speed = 0;
    int gears = 0;
    std::string label;
    Color tint;
    glm::vec3 offset{0};
    Cargo cargo = Cargo::None;
    Handle<GameObject> driver;
    Handle<Wheel> front;
    std::vector<Handle<Wheel>> wheels;
    std::vector<float> times;
    CallList on_horn;
    std::shared_ptr<Template> skid;

    std::vector<int> honks;
    bool lit = false;
    // Tells three outcomes apart: -1 means Awake has not run, 0 that it ran while speed still had
    // its default, and another value that speed was filled in first.
    float speed_at_awake = -1;
    bool front_at_awake = false;

    void Honk(int times_honked) { honks.push_back(times_honked); }
    void Light() { lit = true; }

protected:
    void Awake() override
    {
        speed_at_awake = speed;
        front_at_awake = static_cast<bool>(front);
    }
};

// Scene and prefab files in a temporary assets folder, read and built the way a
// scene load does.
struct LoaderFixture
{
    // Must stay above registry, which is built from its path; members are initialised in the order
    // they are declared.
    TempDir assets;
    TestScene t;
    AssetRegistry registry{assets.path};

    // The results are dropped: both calls are made for their effect, before a scene text can name
    // either type.
    LoaderFixture()
    {
        (void)ClassOf<Truck>();
        (void)ClassOf<Wheel>();
    }

    // Reading and building add to the same list of problems. If the reader returns no plan,
    // nothing is built and the list alone tells why. Calls on one fixture build into whatever
    // scene t holds at the time, and reusing a file name overwrites the earlier text.
    std::vector<std::string> Load(const std::string& scene_text, const std::string& file = "test.json")
    {
        assets.Write("scenes/" + file, scene_text);
        SceneProblems problems;
        std::optional<SceneSpec> plan = SceneReader(assets.path, problems).ReadScene(file);
        if (plan)
            SceneBuild(std::move(*plan), t.Scene(), registry, problems).Finish();
        return problems.List();
    }
};
