/*
 * Turns named key and pad inputs into presses on the on-screen controls, steering, tilt and focus
 * moves. Key handles each change: it presses the first control the key's list finds, flips
 * sliders, steers when there are no steer buttons, and otherwise lets Focus have the key. Each key
 * has a pointer number of its own, so held keys act like separate fingers. Work on the interface
 * is posted to the engine as input, while steering goes to Input directly. Frame must be called
 * regularly for late presses, the lean of the phone and focus repeats.
 */
#include "app/window/KeyControls.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/device/Screen.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiFocus.h"
#include "engine/ui/UiPointer.h"
#include "engine/ui/UiRect.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Stick positions nearer the middle than this share of its travel count as centred.
constexpr float kStickDeadZone = 0.15f;

// Any word not listed, not just "next", gives Next.
UiFocus::Way WayOf(const std::string& way)
{
    if (way == "left")
        return UiFocus::Way::Left;
    if (way == "right")
        return UiFocus::Way::Right;
    if (way == "up")
        return UiFocus::Way::Up;
    if (way == "down")
        return UiFocus::Way::Down;
    return way == "previous" ? UiFocus::Way::Previous : UiFocus::Way::Next;
}

bool InOrder(const std::string& way)
{
    return way == "next" || way == "previous";
}

} // namespace

void KeyControls::Key(Engine& engine, const std::string& key, bool down)
{
    // Recorded before anything else, even for a key that closes an ad, because the tilt below,
    // Shift in Focus and the held keys in Frame are read back from Input.
    Input::SetKey(key, down);
    if (down && ClosesAd(key)) {
        // The overlay is looked up again inside the posted step, as it may be gone when that runs.
        engine.PostInput([] {
            if (ScreenOverlay* overlay = ScreenOverlay::Current(); overlay && overlay->Covering())
                overlay->Dismiss();
        });
        return;
    }
    bool taken = false;
    if (auto it = keys.press.find(key); it != keys.press.end()) {
        taken = PressControl(engine, key, it->second, down);
        // The stick's halves press the steer buttons; without them it steers as far as it is pushed.
        const bool stick = key == keys.steer_axis + "-" || key == keys.steer_axis + "+";
        if (!taken && !stick)
            for (const std::string& control : it->second)
                SteerWithoutButtons(key, control, down);
    }
    // FlipSlider stands first in the || so that it still runs when the key has already pressed a
    // control.
    if (auto it = keys.flip.find(key); down && it != keys.flip.end())
        taken = FlipSlider(engine, key, it->second) || taken;
    // Worked out from both keys' present state, so holding both gives 0 and letting one go leaves
    // the other's way.
    if (key == keys.tilt_left || key == keys.tilt_right)
        tilt = Input::KeyDown(keys.tilt_right) - Input::KeyDown(keys.tilt_left);
    // A key that did something on its way down does not also move the focus. Releases go through
    // regardless, to end any repeat or focus press the key began.
    if (!taken || !down)
        Focus(engine, key, down);
}

void KeyControls::Steer(float value)
{
    // Stretches what lies beyond the dead zone to the full range, so steering starts from 0
    // without a jump: -0.575 gives (0.575 - 0.15) / 0.85 = 0.5, then -0.5 with its sign back.
    const float pushed = std::clamp((std::abs(value) - kStickDeadZone) / (1 - kStickDeadZone), 0.0f, 1.0f);
    stick_steer = std::copysign(pushed, value);
    HoldWheel();
}

void KeyControls::LoseFocus(Engine& engine)
{
    const std::vector<std::string> pause = {keys.pause_control};
    // "focus" serves as a key name here, with a pointer of its own. Press and release together
    // make a click, and nothing is released if no pause control was there to press.
    if (PressControl(engine, "focus", pause, true))
        PressControl(engine, "focus", pause, false);
}

// Keys held early press only controls that have PointerEvents; others wait for a fresh key press.
void KeyControls::Frame(Engine& engine, float seconds)
{
    // A key held before its control came (Up through the printing machine's warm-up)
    // holds the control once it is there, as a finger kept down on the spot would.
    for (const auto& [key, names] : keys.press)
        if (Input::KeyDown(key) && !keys_pressing.contains(key))
            if (const GameObject* control = FirstPressable(names);
                control && control->GetComponent<PointerEvents>())
                PressControl(engine, key, names, true);
    glm::vec3 g = Input::Acceleration();
    // Each call goes 15% of the way left to the target: from 0 towards 1 it reads 0.15, then
    // 0.2775. The other axes stay as they are.
    g.x += (std::clamp(static_cast<float>(tilt + key_steer) + stick_steer, -1.0f, 1.0f) - g.x) * 0.15f;
    Input::SetAcceleration(g);
    for (auto& [key, held] : keys_moving) {
        held.next -= seconds;
        if (held.next > 0)
            continue;
        // Set afresh rather than added to, so one long frame brings a single repeat and not a
        // burst.
        held.next = kRepeatEvery;
        if (InOrder(held.way) || !Driving())
            Navigate(engine, held.way);
    }
}

// With the tilt or the wheel scheme on there are no steer buttons to press: the
// steer keys then turn the wheel and lean the phone, and the scheme reads its own.
void KeyControls::SteerWithoutButtons(const std::string& key, const std::string& control, bool down)
{
    const int way = control == "SteerLeft" ? -1 : control == "SteerRight" ? 1 : 0;
    if (way == 0)
        return;
    // Kept by key, so a repeated down counts once and a release of a key that was not steering
    // changes nothing.
    if (down)
        steering_keys[key] = way;
    else if (!steering_keys.erase(key))
        return;
    // Added up from the keys still held: left and right cancel out, and with two left keys down,
    // letting one go still steers left.
    key_steer = 0;
    for (const auto& [held, held_way] : steering_keys)
        key_steer += held_way;
    key_steer = std::clamp(key_steer, -1, 1);
    HoldWheel();
}

void KeyControls::HoldWheel()
{
    const float steer = std::clamp(static_cast<float>(key_steer) + stick_steer, -1.0f, 1.0f);
    // The wheel is let go once, and only if it was held from here, so a centred stick does not
    // keep releasing a wheel held by other means.
    if (steer != 0) {
        Input::HoldWheel(steer);
        holding_wheel = true;
    } else if (std::exchange(holding_wheel, false)) {
        Input::ReleaseWheel();
    }
}

// The arrows (and the d-pad, and the stick) drive while the pedals are on
// screen; Tab and the shoulders move the focus whenever there is one.
void KeyControls::Focus(Engine& engine, const std::string& key, bool down)
{
    const int pointer = KeyPointer(key);
    if (!down) {
        keys_moving.erase(key);
        // Only a key that pressed the focused control has a pointer to lift.
        if (keys_focusing.erase(key))
            engine.PostInput([pointer] { UiPointer::Release(pointer); });
        return;
    }
    if (std::find(keys.accept.begin(), keys.accept.end(), key) != keys.accept.end()) {
        keys_focusing.insert(key);
        engine.PostInput([pointer] { UiFocus::Press(pointer); });
        return;
    }
    const auto it = keys.navigate.find(key);
    if (it == keys.navigate.end())
        return;
    std::string way = it->second;
    // Shift is read at the press alone: the way is stored, so repeats keep going backwards after
    // Shift is let go.
    if (way == "next" && (Input::KeyDown("left shift") || Input::KeyDown("right shift")))
        way = "previous";
    // The key is not stored either, so an arrow held while driving does not start moving the focus
    // once the pedals go.
    if (!InOrder(way) && Driving())
        return;
    Navigate(engine, way);
    keys_moving[key] = {way, kRepeatAfter};
}

void KeyControls::Navigate(Engine& engine, const std::string& way)
{
    // The way is copied, since the caller's string may sit in keys_moving, whose entry goes when
    // the key is released.
    engine.PostInput([way] {
        const bool sideways = way == "left" || way == "right";
        // Left and right are offered to Step first, as -1 or 1; the focus moves only when Step
        // returns false.
        if (!sideways || !UiFocus::Step(way == "left" ? -1.0f : 1.0f))
            UiFocus::Move(WayOf(way));
    });
}

// True while a direction key would find a control to press, whether or not that key is down.
bool KeyControls::Driving() const
{
    for (const auto& [key, way] : keys.navigate)
        if (!InOrder(way) && PressedBy(key))
            return true;
    return false;
}

bool KeyControls::ClosesAd(const std::string& key) const
{
    if (!ScreenOverlay::Covers())
        return false;
    if (std::find(keys.accept.begin(), keys.accept.end(), key) != keys.accept.end())
        return true;
    const auto it = keys.press.find(key);
    // Besides the accept keys, the keys that press the pause control close an ad.
    return it != keys.press.end() &&
           std::find(it->second.begin(), it->second.end(), keys.pause_control) != it->second.end();
}

int KeyControls::KeyPointer(const std::string& key)
{
    // New keys get -1, -2 and so on, below zero. A key seen before keeps its number, so its
    // release reaches the pointer it pressed with.
    return key_pointers.try_emplace(key, -1 - static_cast<int>(key_pointers.size())).first->second;
}

// Letting go of the key lifts its pointer over what it pressed, which clicks the
// control unless something now covers it.
bool KeyControls::PressControl(Engine& engine, const std::string& key, const std::vector<std::string>& names,
                               bool down)
{
    const int pointer = KeyPointer(key);
    if (!down) {
        // Does nothing for a key that pressed no control, which tells Key that the release was not
        // taken.
        if (!keys_pressing.erase(key))
            return false;
        engine.PostInput([pointer] { UiPointer::Release(pointer); });
        return true;
    }
    GameObject* control = FirstPressable(names);
    if (!control)
        return false;
    keys_pressing.insert(key);
    // The control may be gone before the posted step runs, so it is held by a Handle and asked for
    // again there. Its centre is worked out then too, in case it has moved.
    Handle<GameObject> target = control;
    engine.PostInput([target, pointer] {
        if (GameObject* pressed = target.Get())
            UiPointer::Down(UiRect::Of(*pressed).Centre(), pointer);
    });
    return true;
}

GameObject* KeyControls::FirstPressable(const std::vector<std::string>& names)
{
    // The order of the names decides when several controls could be pressed.
    for (const std::string& name : names)
        if (GameObject* control = UiPointer::PressableNamed(name))
            return control;
    return nullptr;
}

GameObject* KeyControls::PressedBy(const std::string& key) const
{
    const auto it = keys.press.find(key);
    return it == keys.press.end() ? nullptr : FirstPressable(it->second);
}

// The key taps the slider near the end its knob is away from.
bool KeyControls::FlipSlider(Engine& engine, const std::string& key, const std::string& name)
{
    GameObject* control = UiPointer::PressableNamed(name);
    const Slider* slider = control ? control->GetComponent<Slider>() : nullptr;
    if (!slider)
        return false;
    const Rect r = UiRect::Of(*control);
    // The tap lands 2 in from the end, or a quarter of the width on a slider narrower than 8. On
    // one from x = 10 to 50, a value of 0.8 taps at 12 and 0.2 at 48; exactly 0.5 goes to the
    // right end.
    const float inset = std::min(2.0f, r.size.x / 4);
    const glm::vec2 at(slider->NormalizedValue() > 0.5f ? r.min.x + inset : r.Max().x - inset, r.Centre().y);
    const int pointer = KeyPointer(key);
    // Down and up share one posted step, so no other posted input can come between them.
    engine.PostInput([at, pointer] {
        UiPointer::Down(at, pointer);
        UiPointer::Up(at, pointer);
    });
    return true;
}
