#pragma once
#include <glm/vec2.hpp>
#include <string_view>

// What a pointer (or a script standing in for one) can do to an on-screen control.
// UI widgets implement these next to Component; the pointer dispatch (UiPointer)
// reaches them, and the script runner through it. Positions are screen pixels,
// from the top left.

class PointerControl
{
public:
    virtual ~PointerControl() = default;
    virtual bool Interactable() const { return true; }
    // Whether the keyboard's and the pad's focus may land on it (UiFocus).
    virtual bool Focusable() const { return true; }
    virtual void OnPointerDown(glm::vec2 /*position*/) {}
    virtual void OnPointerMove(glm::vec2 /*position*/) {} // while held down
    virtual void OnPointerUp(glm::vec2 /*position*/) {}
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
