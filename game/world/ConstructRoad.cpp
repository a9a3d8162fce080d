/*
 * Drives the road printing machine from warm-up to laying road. StartAnim begins the warm-up, and
 * CheckAnim, invoked after the delay, ends it and offers the move control. MoveForward then sets
 * the flag that Update moves the machine by and starts or cancels the repeated SkidGenerate, which
 * adds points to the trail made by GenerateSkid. A warming_since of zero or more means the warm-up
 * is running, and index is both the trail's point count and its next slot.
 */
#include "game/world/ConstructRoad.h"

#include "engine/anim/Animation.h"
#include "engine/core/Time.h"
#include "engine/io/AssetRegistry.h"
#include "engine/reflect/Binder.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UiRect.h"
#include "game/Names.h"
#include "game/SceneChecks.h"
#include "game/state/DataStorage.h"
#include "game/state/LevelStatus.h"
#include "game/world/VehicleKind.h"
#include "game/world/VehicleManager.h"

#include <algorithm>

namespace {
// Lays the trail's strip flat on the road, its local x along the world's forward.
constexpr glm::vec3 kTrailRotation{-270, 0, 90};
constexpr const char* kStartClip = "Take 001";
} // namespace

void ConstructRoad::Bind(Binder<ConstructRoad>& b)
{
    b.Field("skid_template", &ConstructRoad::skid_template);
    b.Field("target", &ConstructRoad::target).Field("anim", &ConstructRoad::anim);
    b.Field("bricks", &ConstructRoad::bricks).Field("scroll_speed", &ConstructRoad::scroll_speed);
    b.Field("rend", &ConstructRoad::rend)
        .Field("slide", &ConstructRoad::slide)
        .Field("mat", &ConstructRoad::mat)
        .Field("warm_up", &ConstructRoad::warm_up)
        .Field("warm_up_bar", &ConstructRoad::warm_up_bar);
    b.State("index", &ConstructRoad::index).State("move", &ConstructRoad::move);
    b.Method("GenerateSkid", &ConstructRoad::GenerateSkid).Method("StartAnim", &ConstructRoad::StartAnim);
    b.Method("CheckAnim", &ConstructRoad::CheckAnim).Method("MoveForward", &ConstructRoad::MoveForward);
    b.Method("SkidGenerate", &ConstructRoad::SkidGenerate);
}

void ConstructRoad::CheckScene(const ConstructRoad& self, SceneProblems& problems)
{
    // The other methods pass over missing objects without a word, so a gap in the scene shows up
    // here.
    SceneFields f(self, problems);
    f.Object("target");
    f.Object("anim");
    f.Object("bricks");
    f.Object("rend");
    f.Object("slide");
    f.Object("warm_up");
    f.Object("warm_up_bar");
    if (!self.mat)
        f.Fail("mat", "is not set (level 4's material)");
    if (!self.skid_template || !self.skid_template->Root().GetComponent<LineRenderer>())
        f.Fail("skid_template", "needs a template with a line renderer");
    if (const Animation* a = self.anim.Get(); a && !PlaysClip(a->Owner(), kStartClip))
        f.Fail("anim", "has no clip \"Take 001\"");
}

void ConstructRoad::Start()
{
    // The trail has to exist before its material can be replaced below.
    GenerateSkid();
    // The full width is kept now because Update overwrites the bar's size while it fills.
    if (const UiRect* bar = warm_up_bar.Get())
        bar_width = bar->size.x;
    // Printing on its own level, not on the road the excavator loads it for.
    const VehicleKind* kind = VehicleManager::KindInPlay(*this);
    if (kind && kind->task_type == TaskType::ConstructRoad && mat) {
        // Every material slot gets the new look, and a renderer with none gets one slot.
        if (MeshRenderer* r = slide.Get())
            r->materials.assign(r->materials.empty() ? 1 : r->materials.size(), mat);
        if (LineRenderer* line = line_renderer.Get())
            line->material = mat;
    }
}

void ConstructRoad::GenerateSkid()
{
    if (!skid_template)
        return;
    GameObject& copy = Instantiate(skid_template->Root());
    copy.Transform().SetEulerAngles(kTrailRotation);
    skid = &copy;
    line_renderer = copy.GetComponent<LineRenderer>();
    index = 0;
}

void ConstructRoad::StartAnim()
{
    if (Animation* a = anim.Get())
        a->Play(kStartClip);
    controls.Raise(kStartControl, false);
    if (GameObject* load = bricks.Get())
        load->SetActive(false);
    if (GameObject* shown = warm_up.Get())
        shown->SetActive(true);
    // The bar and the invoke share kReadyDelay, so the bar is full when the move control appears.
    warming_since = Time::GameTime();
    Invoke("CheckAnim", kReadyDelay);
}

void ConstructRoad::CheckAnim()
{
    if (GameObject* shown = warm_up.Get())
        shown->SetActive(false);
    // A negative value keeps Update off the bar until the next start.
    warming_since = -1;
    controls.Raise(kMoveControl, true);
}

void ConstructRoad::MoveForward(bool value)
{
    // A second press would otherwise start a second repeat beside the first.
    if (value && move)
        return; // already moving: one trail, laid at one rate
    move = value;
    if (value) {
        SkidGenerate(); // where the press finds it, before it moves
        // The repeat waits one step, since the first point has just been laid. After a release the
        // index is kept, so the next press continues the same trail.
        InvokeRepeating("SkidGenerate", kTrailStep, kTrailStep);
    } else {
        CancelInvoke("SkidGenerate");
    }
}

bool ConstructRoad::Stands() const
{
    // The move flag is not cleared here, so a control still held moves the machine again once a
    // halt ends.
    return !move || DataStorage::game_end || LevelStatus::Halted();
}

void ConstructRoad::Update()
{
    // This comes before the standing check, so the bar fills while the machine stands: 1.4 s in,
    // it has 0.4 of its width.
    if (UiRect* bar = warm_up_bar.Get(); bar && warming_since >= 0)
        bar->size.x = bar_width * std::clamp((Time::GameTime() - warming_since) / kReadyDelay, 0.0f, 1.0f);
    if (Stands())
        return;
    Transform& t = Owner().Transform();
    // Scaling by the frame's time keeps 2 m/s at any frame rate: a 0.02 s frame moves it 0.04 m.
    t.SetPosition(t.Position() + t.Forward() * (kSpeed * Time::DeltaTime()));
    if (MeshRenderer* r = rend.Get())
        r->OwnMaterial().main_texture_offset = {0, Time::GameTime() * scroll_speed};
}

void ConstructRoad::SkidGenerate()
{
    LineRenderer* line = line_renderer.Get();
    const GameObject* at = target.Get();
    if (!line || !at)
        return;
    // The count has to grow before the point is set: at index 4 it becomes 5, which makes slot 4
    // valid.
    line->SetPointCount(index + 1);
    line->SetPoint(index, at->Transform().Position());
    ++index;
}
