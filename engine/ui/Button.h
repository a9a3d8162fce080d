#pragma once
#include "engine/core/Controls.h"
#include "engine/reflect/CallList.h"
#include "engine/ui/Image.h"

// A button: pressed, it shows its pressed sprite on its image; released over
// itself, it runs its click calls. The game's handlers compare its object's name.
class Button final : public Component, public PointerControl
{
public:
    static void Bind(Binder<Button>& b);

    bool interactable = true;
    Handle<Image> image;                    // what it swaps the sprite of; its own Image if none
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
