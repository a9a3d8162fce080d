/*
 * Plays time and feeds input to the game for script lines. Each handler reads its words from
 * ctx.args and returns false once a check has written its failure. Pointer presses, slider values
 * and placements are posted as an event, with one frame run to deliver it. Tilt, wheel and keys
 * are set on Input directly and run no frame, so they show in the frames that later commands play.
 */
#include "app/script/InputCommands.h"

#include "app/Session.h"
#include "app/script/ScriptContext.h"
#include "app/window/KeyMap.h"
#include "engine/core/Controls.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/services/AdService.h"
#include "engine/ui/UiPointer.h"
#include "engine/ui/UiRect.h"

#include <cmath>

namespace script {
namespace {

enum class Press
{
    Click,
    Hold,
    Release
};

// Pressed where a finger would: the centre of the control, through the same hit
// test, so what is covered or switched off cannot be pressed.
bool Pointer(ScriptContext& ctx, Press press)
{
    const auto& a = ctx.args;
    GameObject* target = nullptr;
    PointerControl* control = nullptr;
    if (!ctx.ControlAt(a[0], target, control))
        return false;
    if (!control->Interactable())
        return ctx.Fail(a[0] + " is not interactable");
    const glm::vec2 centre = UiRect::Of(*target).Centre();
    if (press != Press::Release && AdService::Instance().IsCovering())
        return ctx.Fail(a[0] + " is covered by an ad (ads close, or wait for it to end)");
    // A release skips this test and the ad test, so a finger that is down can be lifted even when
    // something has since come in front.
    if (press != Press::Release && UiPointer::HitTest(centre) != target) {
        GameObject* front = UiPointer::FrontAt(centre);
        return ctx.Fail(a[0] + " is covered" + (front ? " by " + front->Path() : std::string()));
    }
    // A click passes through both branches, so down and up arrive in the same frame; a hold stops
    // after down and a release sends up alone.
    return ctx.Post([centre, press] {
        if (press != Press::Release)
            UiPointer::Down(centre);
        if (press != Press::Hold)
            UiPointer::Up(centre);
    });
}

} // namespace

bool Wait(ScriptContext& ctx)
{
    double seconds;
    if (!ctx.Seconds(ctx.args[0], seconds))
        return false;
    // Rounds up to whole frames: at 1/60 s a frame, 0.51 s is 30.6 and plays 31. The 1e-6 keeps a
    // division that lands a hair above a whole number, say 30.0000000001 for 0.5 s, from costing
    // an extra frame.
    ctx.Frames(std::lround(std::ceil(seconds / ctx.session.FrameSeconds() - 1e-6)));
    return true;
}

bool Frames(ScriptContext& ctx)
{
    long count;
    if (!ctx.FrameCount(ctx.args[0], count))
        return false;
    ctx.Frames(count);
    return true;
}

bool Click(ScriptContext& ctx)
{
    return Pointer(ctx, Press::Click);
}

bool Hold(ScriptContext& ctx)
{
    return Pointer(ctx, Press::Hold);
}

bool Release(ScriptContext& ctx)
{
    return Pointer(ctx, Press::Release);
}

bool Slider(ScriptContext& ctx)
{
    const auto& a = ctx.args;
    GameObject* object = nullptr;
    ValueControl* control = nullptr;
    float value;
    if (!ctx.Number(a[1], value) || !ctx.ControlAt(a[0], object, control))
        return false;
    // The event runs later than these checks, so the handle is tested before the raw control
    // pointer, which points into the same component, is used.
    Handle<Component> target = dynamic_cast<Component*>(control);
    return ctx.Post([target, control, value] {
        if (target)
            control->SetValueFromInput(value);
    });
}

bool Tilt(ScriptContext& ctx)
{
    float x;
    if (!ctx.Number(ctx.args[0], x))
        return false;
    // The current vector is read first so that y and z keep their values.
    glm::vec3 g = Input::Acceleration();
    g.x = x;
    Input::SetAcceleration(g);
    return true;
}

bool Wheel(ScriptContext& ctx)
{
    // Matched before the number check, which would refuse the word.
    if (ctx.args[0] == "release") {
        Input::ReleaseWheel();
        return true;
    }
    float v;
    if (!ctx.Number(ctx.args[0], v))
        return false;
    Input::HoldWheel(v);
    return true;
}

bool Key(ScriptContext& ctx)
{
    const auto& a = ctx.args;
    if (a[1] != "down" && a[1] != "up")
        return ctx.Fail("expects down or up, not " + a[1]);
    // The game sees what the window would write: a key it cannot name presses nothing.
    if (!KeyMap::IsKeyName(a[0]))
        return ctx.Fail("no key is named \"" + a[0] +
                        "\" (keys go by their names in lower case: w, space, up, \"left shift\")");
    Input::SetKey(a[0], a[1] == "down");
    return true;
}

// Puts an object (a vehicle, say) at X Y Z, turned to YAW degrees when given.
bool Place(ScriptContext& ctx)
{
    const auto& a = ctx.args;
    GameObject* o = nullptr;
    float x, y, z, yaw = 0;
    if (!ctx.ObjectAt(a[0], o) || !ctx.Number(a[1], x) || !ctx.Number(a[2], y) || !ctx.Number(a[3], z) ||
        (a.size() == 5 && !ctx.Number(a[4], yaw)))
        return false;
    Handle<GameObject> target = o;
    const glm::vec3 at(x, y, z);
    // Without YAW the rotation is left alone, while a YAW of 0 replaces it with zero on all three
    // axes.
    const bool turned = a.size() == 5;
    return ctx.Post([target, at, yaw, turned] {
        if (GameObject* t = target.Get()) {
            t->Transform().SetPosition(at);
            if (turned)
                t->Transform().SetRotation(Transform::FromEuler({0, yaw, 0}));
        }
    });
}

} // namespace script
