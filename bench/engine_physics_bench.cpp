// Physics steps at 60 Hz. Goals: 300 dynamic bodies + a vehicle + 50 triggers,
// mean <= 0.5 ms and p99 <= 1 ms a step; 500 shatter pieces that do not collide
// with each other, p99 <= 2 ms. Each run is a fixed 20 s of play from the drop,
// so the figures include the bodies landing, not only their rest.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/VehicleController.h"
#include "engine/reflect/Binder.h"

#include "bench/StepTimes.h"

#include <vector>

namespace {

constexpr float kStep = 1.0f / 60.0f;

GameObject& Box(Engine& engine, glm::vec3 position, glm::vec3 size, bool trigger = false)
{
    GameObject& o = engine.Scene().CreateObject("Box");
    o.Transform().SetPosition(position);
    BoxCollider& box = o.AddComponent<BoxCollider>();
    box.size = size;
    box.is_trigger = trigger;
    return o;
}

void Ground(Engine& engine)
{
    // Nine slabs laid edge to edge, centred at -200, 0 and 200 on both axes, cover -300 to 300. A
    // slab 1 thick centred at y = -0.5 has its top at exactly 0, the height the drops below are
    // measured from.
    for (int x = -1; x <= 1; ++x)
        for (int z = -1; z <= 1; ++z)
            Box(engine, {200.0f * x, -0.5f, 200.0f * z}, {200, 1, 200});
}

void BodiesVehicleTriggers(benchmark::State& state)
{
    LogCapture quiet;
    Engine engine;
    // Declared after the engine it is built on, so it is destroyed before it.
    PhysicsWorld world(engine);
    Ground(engine);
    for (int i = 0; i < 300; ++i) {
        // A grid of 15 by 15 with 2 between centres; the last 75 crates start a second layer.
        // Crate 240 stands at x = -14, y = 2.2, z = 12. The layers are 1.2 apart for crates 1
        // high, so none overlap at the start.
        GameObject& crate = Box(
            engine, {(i % 15) * 2.0f - 14, 1.0f + (i / 225) * 1.2f, ((i / 15) % 15) * 2.0f + 10}, {1, 1, 1});
        crate.AddComponent<RigidBody>().mass = 20;
    }
    // Ten by five triggers, 8 apart, from z = -60 to -28, while the truck starts at z = -20.
    for (int i = 0; i < 50; ++i)
        Box(engine, {(i % 10) * 8.0f - 40, 1, (i / 10) * 8.0f - 60}, {3, 3, 3}, true);
    GameObject& truck = engine.Scene().CreateObject("Truck");
    truck.Transform().SetPosition({0, 0.9f, -20});
    BoxCollider& body = truck.AddComponent<BoxCollider>();
    body.size = {2.2f, 1.2f, 5};
    body.center = {0, 0.9f, 0};
    truck.AddComponent<RigidBody>().mass = 3000;
    VehicleController& vehicle = truck.AddComponent<VehicleController>();
    vehicle.throttle = 0.6f;
    vehicle.steer = 0.4f; // circles through the triggers
    TimeEach(state, [&] { world.Step(kStep); });
}
BENCHMARK(BodiesVehicleTriggers)->Iterations(1200)->Unit(benchmark::kMicrosecond);

void ShatterPieces(benchmark::State& state)
{
    LogCapture quiet;
    Engine engine;
    PhysicsWorld world(engine);
    Ground(engine);
    std::vector<glm::vec3> hull;
    // The eight corners of a block 0.2 by 0.16 by 0.24, shared by every piece.
    for (float x : {-0.1f, 0.1f})
        for (float y : {-0.08f, 0.08f})
            for (float z : {-0.12f, 0.12f})
                hull.push_back({x, y, z});
    for (int i = 0; i < 500; ++i) {
        GameObject& piece = engine.Scene().CreateObject("Piece");
        // Ten by ten pieces in five layers. The spacing of 0.21, 0.17 and 0.25 is 0.01 more than a
        // piece on each axis, so they start close but apart. Piece 257 is at (1.47, 0.84, 1.25).
        piece.Transform().SetPosition({(i % 10) * 0.21f, 0.5f + (i / 100) * 0.17f, ((i / 10) % 10) * 0.25f});
        piece.AddComponent<MeshCollider>().points = hull;
        RigidBody& rigid = piece.AddComponent<RigidBody>();
        rigid.mass = 0.5f;
        rigid.no_collide_group = 1;
    }
    TimeEach(state, [&] { world.Step(kStep); });
}
BENCHMARK(ShatterPieces)->Iterations(1200)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
