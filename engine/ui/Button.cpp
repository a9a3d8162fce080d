/*
 * Runs the click calls and swaps the image's look while the button is held: Show saves the normal
 * look on press and restores it on release.
 */
#include "engine/ui/Button.h"
#include "engine/reflect/Binder.h"

void Button::Bind(Binder<Button>& b)
{
    b.Field("interactable", &Button::interactable).Field("image", &Button::image);
    b.Field("pressed_sprite", &Button::pressed_sprite).Field("on_click", &Button::on_click);
}

void Button::Awake()
{
    if (!image)
        image = GetComponent<Image>();
}

void Button::Show(bool down)
{
    pressed = down;
    Image* look = image.Get();
    if (!look)
        return;
    if (down) {
        // Saved at each press, so changes made to the image between presses are kept.
        normal_sprite = look->sprite;
        normal_color = look->color;
        if (pressed_sprite)
            look->sprite = pressed_sprite;
        else
            look->color = {normal_color.r * 0.75f, normal_color.g * 0.75f, normal_color.b * 0.75f,
                           normal_color.a};
    } else {
        look->sprite = normal_sprite;
        look->color = normal_color;
    }
}

void Button::OnPointerDown(glm::vec2)
{
    Show(true);
}

void Button::OnPointerUp(glm::vec2)
{
    // Without a press there is no current saved look, and restoring would overwrite the image.
    if (pressed)
        Show(false);
}

void Button::OnPointerClick()
{
    on_click.Invoke();
}
