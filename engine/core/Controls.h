#pragma once
#include <string_view>

// What a pointer (or a script standing in for one) can do to an on-screen control.
// UI widgets implement these next to Component; the input front ends and the
// script runner reach them through the object a path names.

class PointerControl
{
public:
    virtual ~PointerControl() = default;
    virtual bool Interactable() const { return true; }
    virtual void OnPointerDown() {}
    virtual void OnPointerUp() {}
    // Down and up on the same control: a button's click.
    virtual void OnPointerClick() {}
};

class ValueControl
{
public:
    virtual ~ValueControl() = default;
    // As if dragged there: fires the control's change event.
    virtual void SetValueFromInput(float value) = 0;
};

class TextDisplay
{
public:
    virtual ~TextDisplay() = default;
    virtual std::string_view DisplayedText() const = 0;
};
