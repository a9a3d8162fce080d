/*
 * Runs a settings panel that holds almost no state of its own: each press passes a change to the
 * window, and Show then rewrites the rows from what the window reports. Key capture spans several
 * frames. Rebind starts it and remembers the slot in `waiting_for`, Update polls until the window
 * stops waiting, and Told turns the outcome into the note. A slot number is at once the index of a
 * button, of its saved colour and of a binding in the window's list, so these must stay in the
 * same order.
 */
#include "game/frontend/DisplaySettings.h"

#include "engine/audio/AudioSource.h"
#include "engine/device/Display.h"
#include "engine/reflect/Binder.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/EntryAt.h"
#include "game/SceneChecks.h"

#include <fmt/format.h>
#include <iterator>

namespace {

constexpr const char* kNoWindow = "no window";

std::string OnOff(bool on)
{
    return on ? "On" : "Off";
}

// Gives null both when the child is missing and when it has no Text, so callers need one test.
// CheckScene and Show look the labels up the same way.
Text* Label(const GameObject& button, std::string_view name)
{
    GameObject* child = button.FindChild(name);
    return child ? child->GetComponent<Text>() : nullptr;
}

void Say(const Handle<Text>& label, std::string value)
{
    if (Text* text = label.Get())
        text->text = std::move(value);
}

std::string KeysLine(const Display::Binding& binding)
{
    // With keys "Up, W" and pad "A" the line reads "Up, W; pad: A"; with only the pad bound it
    // reads "no key; pad: A".
    std::string line = binding.keys.empty() ? "no key" : binding.keys;
    if (!binding.pad.empty())
        line += "; pad: " + binding.pad;
    return line;
}

} // namespace

void DisplaySettings::Bind(Binder<DisplaySettings>& b)
{
    b.Field("popup", &DisplaySettings::popup)
        .Field("fullscreen_value", &DisplaySettings::fullscreen_value)
        .Field("size_value", &DisplaySettings::size_value)
        .Field("vsync_value", &DisplaySettings::vsync_value)
        .Field("quality_value", &DisplaySettings::quality_value)
        .Field("bindings", &DisplaySettings::bindings)
        .Field("note", &DisplaySettings::note)
        .Field("audio_source", &DisplaySettings::audio_source)
        .Field("button_press_clip", &DisplaySettings::button_press_clip)
        .Field("waiting_color", &DisplaySettings::waiting_color);
    b.State("waiting_for", &DisplaySettings::waiting_for);
    b.Method("Open", &DisplaySettings::Open)
        .Method("Close", &DisplaySettings::Close)
        .Method("Fullscreen", &DisplaySettings::Fullscreen)
        .Method("PreviousSize", &DisplaySettings::PreviousSize)
        .Method("NextSize", &DisplaySettings::NextSize)
        .Method("Vsync", &DisplaySettings::Vsync)
        .Method("Quality", &DisplaySettings::Quality)
        .Method("Rebind", &DisplaySettings::Rebind)
        .Method("ResetKeys", &DisplaySettings::ResetKeys);
}

void DisplaySettings::CheckScene(const DisplaySettings& self, SceneProblems& problems)
{
    SceneFields f(self, problems);
    for (const char* field :
         {"popup", "fullscreen_value", "size_value", "vsync_value", "quality_value", "note", "audio_source"})
        f.Object(field);
    for (const GameObject* button : f.Objects("bindings", kBindingSlots))
        if (button && (!Label(*button, "Action") || !Label(*button, "Keys")))
            f.Fail("bindings", fmt::format("{} needs an \"Action\" and a \"Keys\" label", button->Path()));
}

void DisplaySettings::Start()
{
    // Show overwrites the image colours while a row waits, so the scene's own are saved here
    // first. A button without an image still gets an entry, white, to keep the colour index equal
    // to the slot.
    for (const Handle<GameObject>& button : bindings) {
        const Image* row = button.Get() ? button.Get()->GetComponent<Image>() : nullptr;
        row_colours.push_back(row ? row->color : Color{1, 1, 1, 1});
    }
}

void DisplaySettings::Update()
{
    const GameObject* shown = popup.Get();
    if (!shown || !shown->ActiveSelf()) {
        StopWaiting(); // hidden some other way: no key the player presses later may bind
        return;
    }
    // The window ends a capture by itself, so the panel has to poll for it. Told resets
    // `waiting_for`, and each result is therefore reported once.
    if (waiting_for >= 0) {
        const Display::Host* window = Display::Current();
        if (!window || !window->Waiting())
            Told();
    }
    // F11 may switch full screen while the panel is open.
    Show();
}

void DisplaySettings::OnDisable()
{
    StopWaiting(); // a scene that goes takes the editor with it
}

// Cancels only when this panel has a capture pending, which lets Update call it on every frame
// while the popup is hidden. With no window the slot is still cleared.
void DisplaySettings::StopWaiting()
{
    if (Display::Host* window = Display::Current(); window && waiting_for >= 0)
        window->CancelCapture();
    waiting_for = -1;
}

void DisplaySettings::Click()
{
    if (AudioSource* effects = audio_source.Get())
        effects->PlayOneShot(button_press_clip);
}

// The menu's handler clicks for the button that opens it.
void DisplaySettings::Open()
{
    Tell(Display::Current() ? "Choose an action, then press its new key or pad button."
                            : "No window: there is nothing to change here.");
    // The rows are filled before the popup becomes active, so it does not appear with old values.
    Show();
    if (GameObject* shown = popup.Get())
        shown->SetActive(true);
}

void DisplaySettings::Close()
{
    Click();
    StopWaiting();
    if (GameObject* shown = popup.Get())
        shown->SetActive(false);
}

void DisplaySettings::Fullscreen()
{
    Click();
    if (Display::Host* window = Display::Current())
        window->SetFullscreen(!window->Fullscreen());
    Show();
}

void DisplaySettings::PreviousSize()
{
    StepSize(-1);
}

void DisplaySettings::NextSize()
{
    StepSize(1);
}

// Shared by both size buttons, with -1 for the previous size and 1 for the next. In full screen
// the press has no visible effect on the window, so the note explains when the size will apply.
void DisplaySettings::StepSize(int step)
{
    Click();
    Display::Host* window = Display::Current();
    if (!window)
        return;
    window->SetWindowSize(Display::StepSize(window->Sizes(), window->WindowSize(), step));
    if (window->Fullscreen())
        Tell("The window takes this size when it leaves full screen.");
    Show();
}

void DisplaySettings::Vsync()
{
    Click();
    if (Display::Host* window = Display::Current())
        window->SetVsync(!window->Vsync());
    Show();
}

void DisplaySettings::Quality()
{
    Click();
    if (Display::Host* window = Display::Current()) {
        // The current quality's numeric value is used as its position in kQualities, so the two
        // orders must agree. With three entries, position 2 goes to (2 + 1) % 3 = 0, back to the
        // first.
        const auto next =
            (static_cast<size_t>(window->CurrentQuality()) + 1) % std::size(Display::kQualities);
        window->SetQuality(Display::kQualities[next]);
    }
    Show();
}

void DisplaySettings::Rebind(int slot)
{
    Click();
    Display::Host* window = Display::Current();
    if (!window) {
        Tell("No window: the keys cannot be changed here.");
        return;
    }
    const std::vector<Display::Binding> list = window->Bindings();
    // The slot comes from the button's scene data and may exceed the key map. This check also
    // covers the list[slot] used for the note below.
    if (slot < 0 || static_cast<size_t>(slot) >= list.size())
        return;
    // A second press on another action waits for that one instead.
    if (waiting_for >= 0)
        window->CancelCapture();
    // The row is not repainted here: the next Update calls Show, which gives it the waiting colour
    // and the "press a key..." text.
    waiting_for = slot;
    window->CaptureKey(slot);
    Tell(fmt::format("Press a key or pad button for {} (Esc or B cancels).", list[slot].action));
}

void DisplaySettings::ResetKeys()
{
    Click();
    Display::Host* window = Display::Current();
    if (!window) {
        Tell("No window: the keys cannot be changed here.");
        return;
    }
    // A pending capture is dropped before the reset, so it cannot bind a key on top of the
    // defaults. Clearing `waiting_for` also keeps Update from calling Told, which would replace
    // the note set below.
    if (waiting_for >= 0)
        window->CancelCapture();
    waiting_for = -1;
    window->ResetBindings();
    Tell("Keys and pad buttons are back to their defaults.");
    Show();
}

const std::string& DisplaySettings::Note() const
{
    // The result is a reference, so without a label it must point at something that outlives the
    // call; hence the static string.
    static const std::string none;
    const Text* text = note.Get();
    return text ? text->text : none;
}

void DisplaySettings::Tell(std::string line)
{
    Say(note, std::move(line));
}

// The index may come from a capture result, so one without an entry in the list, or a call with no
// window, gives "?" instead of a name.
std::string DisplaySettings::ActionName(int action) const
{
    const Display::Host* window = Display::Current();
    const std::vector<Display::Binding> list = window ? window->Bindings() : std::vector<Display::Binding>{};
    const Display::Binding* binding = EntryAt(list, action);
    return binding ? binding->action : "?";
}

void DisplaySettings::Told()
{
    // Cleared before anything can return, so the wait is over even when the window has gone.
    waiting_for = -1;
    const Display::Host* window = Display::Current();
    if (!window)
        return;
    const Display::Capture c = window->LastCapture();
    const std::vector<Display::Binding> list = window->Bindings();
    switch (c.outcome) {
    case Display::Capture::Outcome::Bound:
        // An entry for `taken_from` means the key belonged to another action. The bindings are
        // read after the capture, so the empty test looks at what that action has left. If W was
        // Brake's only key, the note reads "W moved from Brake to Accelerate. Brake has no key
        // now."
        if (const Display::Binding* from = EntryAt(list, c.taken_from)) {
            const bool left_bare = from->keys.empty() && from->pad.empty();
            Tell(fmt::format("{} moved from {} to {}.{}", c.key, from->action, ActionName(c.action),
                             left_bare ? fmt::format(" {} has no key now.", from->action) : ""));
        } else {
            Tell(fmt::format("{} now does {}.", c.key, ActionName(c.action)));
        }
        break;
    case Display::Capture::Outcome::Refused:
        Tell(fmt::format("{} is kept for the window; choose another.", c.key));
        break;
    case Display::Capture::Outcome::Cancelled:
    case Display::Capture::Outcome::None:
        Tell("Nothing changed.");
        break;
    }
}

// Recomputes every row from the window and keeps no copy, so changes made outside the panel appear
// on the next frame. It is cheap to call again after a press, and safe to repeat.
void DisplaySettings::Show()
{
    const Display::Host* window = Display::Current();
    if (!window) {
        for (const Handle<Text>* value : {&fullscreen_value, &size_value, &vsync_value, &quality_value})
            Say(*value, kNoWindow);
    } else {
        Say(fullscreen_value, OnOff(window->Fullscreen()));
        const glm::ivec2 size = window->WindowSize();
        Say(size_value, fmt::format("{} x {}", size.x, size.y));
        Say(vsync_value, OnOff(window->Vsync()));
        Say(quality_value, Display::QualityName(window->CurrentQuality()));
    }
    const std::vector<Display::Binding> list = window ? window->Bindings() : std::vector<Display::Binding>{};
    for (size_t slot = 0; slot < bindings.size(); ++slot) {
        GameObject* button = bindings[slot].Get();
        if (!button)
            continue;
        const Display::Binding* binding = EntryAt(list, static_cast<int>(slot));
        // SetActive is called only when the state differs, as this runs each frame while the panel
        // is open.
        if (window && button->ActiveSelf() != (binding != nullptr))
            button->SetActive(binding != nullptr); // a key map of fewer actions than buttons
        // Headless there is no key map to show: the rows stay, saying so.
        if (Text* action = Label(*button, "Action"); action && binding)
            action->text = binding->action;
        // Until Start has saved the colours `row_colours` is empty, and the size test then leaves
        // the rows as they are.
        if (Image* row = button->GetComponent<Image>(); row && slot < row_colours.size())
            row->color = waiting_for == static_cast<int>(slot) ? waiting_color : row_colours[slot];
        // The missing binding is tested first because KeysLine dereferences it.
        if (Text* keys = Label(*button, "Keys"))
            keys->text = !binding                                ? kNoWindow
                         : waiting_for == static_cast<int>(slot) ? "press a key..."
                                                                 : KeysLine(*binding);
    }
}
