#include "app/window/KeyControls.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiPointer.h"
#include "engine/ui/UiRect.h"

#include <algorithm>

void KeyControls::Key(Engine& engine, const std::string& key, bool down)
{
    Input::SetKey(key, down);
    if (auto it = keys.press.find(key); it != keys.press.end())
        if (!PressControl(engine, key, it->second, down))
            for (const std::string& control : it->second)
                SteerWithoutButtons(key, control, down);
    if (auto it = keys.flip.find(key); down && it != keys.flip.end())
        FlipSlider(engine, key, it->second);
    if (key == keys.tilt_left || key == keys.tilt_right)
        tilt = Input::KeyDown(keys.tilt_right) - Input::KeyDown(keys.tilt_left);
}

void KeyControls::LoseFocus(Engine& engine)
{
    const std::vector<std::string> pause = {keys.pause_control};
    if (PressControl(engine, "focus", pause, true))
        PressControl(engine, "focus", pause, false);
}

void KeyControls::Lean()
{
    glm::vec3 g = Input::Acceleration();
    g.x += (static_cast<float>(std::clamp(tilt + key_steer, -1, 1)) - g.x) * 0.15f;
    Input::SetAcceleration(g);
}

// With the tilt or the wheel scheme on there are no steer buttons to press: the
// steer keys then turn the wheel and lean the phone, and the scheme reads its own.
void KeyControls::SteerWithoutButtons(const std::string& key, const std::string& control, bool down)
{
    const int way = control == "SteerLeft" ? -1 : control == "SteerRight" ? 1 : 0;
    if (way == 0)
        return;
    if (down)
        steering_keys[key] = way;
    else if (!steering_keys.erase(key))
        return;
    key_steer = 0;
    for (const auto& [held, held_way] : steering_keys)
        key_steer += held_way;
    key_steer = std::clamp(key_steer, -1, 1);
    if (key_steer != 0)
        Input::HoldWheel(static_cast<float>(key_steer));
    else
        Input::ReleaseWheel();
}

int KeyControls::KeyPointer(const std::string& key)
{
    return key_pointers.try_emplace(key, -1 - static_cast<int>(key_pointers.size())).first->second;
}

// Letting go of the key lifts its pointer over what it pressed, which clicks the
// control unless something now covers it.
bool KeyControls::PressControl(Engine& engine, const std::string& key, const std::vector<std::string>& names,
                               bool down)
{
    const int pointer = KeyPointer(key);
    if (!down) {
        if (!keys_pressing.erase(key))
            return false;
        engine.PostInput([pointer] { UiPointer::Release(pointer); });
        return true;
    }
    for (const std::string& name : names) {
        if (GameObject* control = UiPointer::PressableNamed(name)) {
            keys_pressing.insert(key);
            Handle<GameObject> target = control;
            engine.PostInput([target, pointer] {
                if (GameObject* pressed = target.Get())
                    UiPointer::Down(UiRect::Of(*pressed).Centre(), pointer);
            });
            return true;
        }
    }
    return false;
}

// The key taps the slider near the end its knob is away from.
void KeyControls::FlipSlider(Engine& engine, const std::string& key, const std::string& name)
{
    GameObject* control = UiPointer::PressableNamed(name);
    const Slider* slider = control ? control->GetComponent<Slider>() : nullptr;
    if (!slider)
        return;
    const Rect r = UiRect::Of(*control);
    const float inset = std::min(2.0f, r.size.x / 4);
    const glm::vec2 at(slider->NormalizedValue() > 0.5f ? r.min.x + inset : r.Max().x - inset, r.Centre().y);
    const int pointer = KeyPointer(key);
    engine.PostInput([at, pointer] {
        UiPointer::Down(at, pointer);
        UiPointer::Up(at, pointer);
    });
}
