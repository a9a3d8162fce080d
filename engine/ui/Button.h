#pragma once
#include "engine/core/Controls.h"
#include "engine/reflect/CallList.h"
#include "engine/ui/Graphic.h"

// A button: pressed, it shows its pressed sprite on its image; released over
// itself, it runs its click calls. The game's handlers compare its object's name.
class Button final : public Component, public PointerControl
{
public:
    static void Bind(Binder<Button>& b);

    bool interactable = true;
    Handle<Image> image;                   // what it swaps the sprite of; its own Image if none
    std::shared_ptr<Sprite> pressed_sprite; // none: it darkens while pressed
    CallList on_click;

    bool IsPressed() const { return pressed; }

    bool Interactable() const override { return interactable; }
    void OnPointerDown(glm::vec2 position) override;
    void OnPointerUp(glm::vec2 position) override;
    void OnPointerClick() override;

protected:
    void Awake() override;

private:
    void Show(bool down);
    bool pressed = false;
    std::shared_ptr<Sprite> normal_sprite;
    Color normal_color;
};

// Calls on pointer down and up, for controls that act while held (accelerator,
// brake, steering buttons, the printing machine's move control).
class PointerEvents final : public Component, public PointerControl
{
public:
    static void Bind(Binder<PointerEvents>& b);

    CallList on_down;
    CallList on_up;

    void OnPointerDown(glm::vec2) override { on_down.Invoke(); }
    void OnPointerUp(glm::vec2) override { on_up.Invoke(); }
};

// Passes the pointer on to a control elsewhere: the picture of the steering
// wheel hands its drags to the wheel on the game's controller object.
class PointerRelay final : public Component, public PointerControl
{
public:
    static void Bind(Binder<PointerRelay>& b);

    Handle<GameObject> target; // its first enabled pointer control takes the pointer

    bool Interactable() const override;
    void OnPointerDown(glm::vec2 position) override;
    void OnPointerMove(glm::vec2 position) override;
    void OnPointerUp(glm::vec2 position) override;
    void OnPointerClick() override;

private:
    PointerControl* Target() const;
};
