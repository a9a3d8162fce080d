/*
 * Builds two small interfaces in code, a full-screen message with buttons and a panel at the top
 * edge, and carries out what their buttons ask for. Both builders put the component on the root
 * object they create, then hang the images, texts and buttons below it through the same helpers. A
 * click comes back by way of the names registered for reflection, so registration, button wiring
 * and handlers have to agree.
 */
#include "engine/io/PlayerNotice.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/device/Device.h"
#include "engine/io/SceneManager.h"
#include "engine/reflect/Binder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace {

constexpr Color kPanel{0.1f, 0.11f, 0.14f, 0.96f};
constexpr Color kButton{1, 0.78f, 0.2f, 1};
constexpr Color kLabel{0.1f, 0.1f, 0.12f, 1};

// A UI object at `offset` from its parent's centre (y down), `size` big.
GameObject& Place(GameObject& parent, const std::string& name, glm::vec2 offset, glm::vec2 size)
{
    GameObject& o = parent.CreateChild(name);
    UiRect& rect = o.AddComponent<UiRect>();
    rect.offset = offset;
    rect.size = size;
    return o;
}

// Raycasts pass the text by, so a label as large as its button does not come between the pointer
// and the button's image.
void Label(GameObject& o, const std::string& text, int font_size, Color color)
{
    Text& label = o.AddComponent<Text>();
    label.text = text;
    label.font_size = font_size;
    label.color = color;
    label.raycast_target = false;
}

// A button whose click calls `method` on `notice`, named as the keys know it:
// Esc presses Back and Dismiss.
void AddButton(GameObject& parent, PlayerNotice& notice, const char* name, const char* method,
               const std::string& text, glm::vec2 offset, glm::vec2 size = {320, 80})
{
    GameObject& o = Place(parent, name, offset, size);
    o.AddComponent<Image>().color = kButton;
    // The handler is looked up by name in the class, so `method` has to be one that Bind
    // registers; renaming it there means changing the AddButton calls too.
    o.AddComponent<Button>().on_click.Add({&notice, &notice.Class().Method(method), {}, false});
    Label(Place(o, "Label", {0, 0}, size), text, 30, kLabel);
}

} // namespace

void PlayerNotice::Bind(Binder<PlayerNotice>& b)
{
    b.Field("home", &PlayerNotice::home);
    b.Method("Back", &PlayerNotice::Back)
        .Method("Quit", &PlayerNotice::Quit)
        .Method("Dismiss", &PlayerNotice::Dismiss);
}

void PlayerNotice::BuildCannotLoad(Scene& scene, const std::string& file, const std::string& home)
{
    GameObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    PlayerNotice& notice = canvas.AddComponent<PlayerNotice>();
    notice.home = home;
    GameObject& backdrop = canvas.CreateChild("Backdrop");
    UiRect& full = backdrop.AddComponent<UiRect>();
    // Anchors on opposite corners with no size of its own stretch the backdrop over the whole
    // canvas, whatever its resolution.
    full.anchor_min = glm::vec2(0);
    full.anchor_max = glm::vec2(1);
    full.size = glm::vec2(0);
    backdrop.AddComponent<Image>().color = kPanel;
    Label(Place(canvas, "Message", {0, -90}, {1100, 320}),
          "The game cannot load its file\n" + file +
              "\nIt is damaged or missing. Reinstalling the game puts it right.",
          32, Color{});
    if (home.empty()) {
        AddButton(canvas, notice, "Quit", "Quit", "Quit", {0, 170});
    } else {
        // At 320 wide, the pair covers -350 to -30 and 30 to 350, which leaves a gap of 60 around
        // the centre.
        AddButton(canvas, notice, "Back", "Back", "Back to the menu", {-190, 170});
        AddButton(canvas, notice, "Quit", "Quit", "Quit", {190, 170});
    }
}

void PlayerNotice::ShowSaveNote(Scene& scene, const std::string& why)
{
    GameObject& note = scene.CreateObject(kSaveNote);
    note.KeepAcrossLoads();
    note.AddComponent<Canvas>().sorting_order = 1000; // over every canvas of the game's
    PlayerNotice& notice = note.AddComponent<PlayerNotice>();
    GameObject& panel = note.CreateChild("Panel");
    UiRect& top = panel.AddComponent<UiRect>();
    // Anchor and pivot both sit at the top centre, so the panel hangs 16 below the upper edge and
    // reaches down to 166.
    top.anchor_min = top.anchor_max = {0.5f, 0};
    top.pivot = {0.5f, 0};
    top.offset = {0, 16};
    top.size = {900, 150};
    panel.AddComponent<Image>().color = kPanel;
    Label(Place(panel, "Message", {0, -32}, {860, 80}),
          "Your progress and settings cannot be saved, and will be lost when the game closes.\n" + why, 20,
          Color{});
    AddButton(panel, notice, "Dismiss", "Dismiss", "Ok", {0, 36}, {200, 60});
    Engine::Current().Destroy(note, kSaveNoteSeconds);
}

void PlayerNotice::Back()
{
    // BuildCannotLoad adds the Back button only when `home` is not empty, so its screen offers no
    // way to load a nameless scene.
    SceneManager::LoadScene(home);
}

void PlayerNotice::Quit()
{
    Device::Quit();
}

void PlayerNotice::Dismiss()
{
    // The owner is the note's root, not the panel, so the canvas goes along with everything on it,
    // ahead of the timed removal.
    Destroy(Owner());
}
