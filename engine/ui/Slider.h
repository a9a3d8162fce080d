#pragma once
#include "engine/core/Controls.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/CallList.h"
#include "engine/ui/Sprite.h"

// A horizontal slider between min and max, optionally in whole numbers. Setting
// its value (by dragging, by a script, or from code) runs the change calls with
// the new value when it changes, as the volume sliders expect.
class Slider final : public Component, public PointerControl, public ValueControl
{
public:
    static void Bind(Binder<Slider>& b);

    float min_value = 0;
    float max_value = 1;
    bool whole_numbers = false;
    bool interactable = true;
    CallList on_change;           // dynamic calls get the new value
    std::shared_ptr<Sprite> knob; // drawn at the value; none: a plain square

    float Value() const { return value; }
    void SetValue(float v);
    float NormalizedValue() const;

    bool Interactable() const override { return interactable; }
    void OnPointerDown(glm::vec2 position) override { DragTo(position); }
    void OnPointerMove(glm::vec2 position) override { DragTo(position); }
    void SetValueFromInput(float v) override { SetValue(v); }

private:
    void DragTo(glm::vec2 position);
    float value = 0; // scene data sets it without running the calls
};
