/*
 * Checks the UI from layout to input. The fixture places controls on a 1280 x 720 canvas and binds
 * their events to a Panel, whose list of calls shows which control reacted and in what order.
 * Presses go in through UiPointer, which finds the control in front and tells it of press, move
 * and release. UiFocus does the same for keys, choosing the control by direction and pressing it
 * under a pointer id of its own. Pointer, focus, screen size and held wheel are reached through
 * static calls, so they are not held by the fixture.
 */
#include "engine/core/ClassInfo.h"
#include "engine/core/Input.h"
#include "engine/device/Screen.h"
#include "engine/io/AssetRegistry.h"
#include "engine/reflect/Binder.h"
#include "engine/services/AdService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusPanel.h"
#include "engine/ui/Pager.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SteeringWheel.h"
#include "engine/ui/TallRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiFocus.h"
#include "engine/ui/UiPointer.h"
#include "engine/ui/UiRect.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestScene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;

namespace {

// Receives the events of the controls under test and writes them down in order, so a test can
// check both what fired and what did not.
class Panel final : public Component
{
public:
    static void Bind(Binder<Panel>& b)
    {
        // Events look their method up by these names, so a method left out here could not be found
        // by FindMethod.
        b.Method("Pressed", &Panel::Pressed).Method("Volume", &Panel::Volume);
    }
    std::vector<std::string> calls;
    void Pressed(std::string name) { calls.push_back(name); }
    // Cut to four characters, which leaves two decimals below 10: 0.25 is written as 0.250000 and
    // kept as 0.25.
    void Volume(float v) { calls.push_back("volume " + std::to_string(v).substr(0, 4)); }
};

// A 1280 x 720 canvas with its objects placed by UiRect.
struct UiFixture
{
    // Declared first, because the canvas and the panel are created from it as the members are
    // initialised in order.
    TestScene t;
    GameObject& canvas = t.Object("Canvas");
    Panel& panel = t.Object("Logic").AddComponent<Panel>();

    UiFixture() { canvas.AddComponent<Canvas>(); }

    // The anchors are left at their default, the middle of the parent, so an offset is counted
    // from there with y growing downward: {0, 200} on the canvas puts the centre at (640, 560).
    GameObject& Place(GameObject& parent, const std::string& name, glm::vec2 offset, glm::vec2 size)
    {
        GameObject& o = parent.CreateChild(name);
        UiRect& rect = o.AddComponent<UiRect>();
        rect.offset = offset;
        rect.size = size;
        return o;
    }

    Button& ButtonAt(const std::string& name, glm::vec2 offset, glm::vec2 size = {200, 80})
    {
        GameObject& o = Place(canvas, name, offset, size);
        o.AddComponent<Image>();
        Button& b = o.AddComponent<Button>();
        // With false as the last value, the event passes the fixed argument given here, the
        // button's name. The slider tests give true and receive the control's own value instead.
        b.on_click.Add({&panel, panel.Class().FindMethod("Pressed"), MethodArg(name), false});
        return b;
    }

    // Both calls take effect at once, so no step is needed before the calls are read.
    void Click(glm::vec2 at)
    {
        UiPointer::Down(at);
        UiPointer::Up(at);
    }
};

} // namespace

// The match value weighs the width ratio (0) against the height ratio (1). At 2560 x 720 the
// ratios are 2 and 1, and halfway between them gives the square root of 2 * 1, 1.414, and not
// their average 1.5.
TEST(UiLayout, CanvasScalesTheReferenceResolutionToTheScreen)
{
    struct Case
    {
        glm::vec2 screen;
        float match, scale;
    };
    for (const Case c :
         {Case{{1280, 720}, 0.5f, 1}, Case{{2560, 1440}, 0.5f, 2}, Case{{2560, 720}, 0, 2},
          Case{{2560, 720}, 1, 1}, Case{{2560, 720}, 0.5f, 1.41421f}, Case{{640, 360}, 0.5f, 0.5f}}) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
        UiFixture f;
        Screen::SetSize(c.screen);
        f.canvas.GetComponent<Canvas>()->match_width_or_height = c.match;
        EXPECT_NEAR(f.canvas.GetComponent<Canvas>()->ScaleFactor(), c.scale, 1e-4);
    }
}

TEST(UiLayout, AnchorsPivotSizeAndOffsetPlaceTheRectangle)
{
    struct Case
    {
        glm::vec2 anchor_min, anchor_max, pivot, size, offset;
        Rect expected; // on a 1280 x 720 screen
    };
    // The size is added to the span between the anchors, and the pivot is the point of the
    // rectangle that the offset moves. Third case: the anchor (1280, 720) less 10 is (1270, 710),
    // less the full size is (1170, 660). Last case: the span of 1280 less 40 gives a width of
    // 1240, centred, so it starts at 20.
    const Case cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, {{590, 335}, {100, 50}}},
        {{0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 20}, {{10, 20}, {100, 50}}},
        {{1, 1}, {1, 1}, {1, 1}, {100, 50}, {-10, -10}, {{1170, 660}, {100, 50}}},
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {{0, 0}, {1280, 720}}}, // stretched
        {{0, 0}, {1, 0}, {0.5f, 0}, {-40, 60}, {0, 0}, {{20, 0}, {1240, 60}}}, // a top bar, inset
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "anchors " << c.anchor_min.x << "," << c.anchor_min.y << " - "
                                        << c.anchor_max.x << "," << c.anchor_max.y);
        UiFixture f;
        UiRect& rect = *f.Place(f.canvas, "Box", c.offset, c.size).GetComponent<UiRect>();
        rect.anchor_min = c.anchor_min;
        rect.anchor_max = c.anchor_max;
        rect.pivot = c.pivot;
        const Rect r = rect.ScreenRect();
        EXPECT_NEAR(r.min.x, c.expected.min.x, 1e-3);
        EXPECT_NEAR(r.min.y, c.expected.min.y, 1e-3);
        EXPECT_NEAR(r.size.x, c.expected.size.x, 1e-3);
        EXPECT_NEAR(r.size.y, c.expected.size.y, 1e-3);
    }
}

// One object carries two placements, and the shape of the screen decides which is used. TallRect
// counts only while it is enabled and the screen is taller than wide.
TEST(UiLayout, OnAScreenTallerThanWideATallRectPlacesTheObjectInstead)
{
    UiFixture f;
    GameObject& bar = f.Place(f.canvas, "TaskText", {0, 96}, {700, 56});
    UiRect& wide = *bar.GetComponent<UiRect>();
    wide.anchor_min = wide.anchor_max = wide.pivot = {0.5f, 0};
    TallRect& tall = bar.AddComponent<TallRect>();
    tall.anchor_min = tall.anchor_max = tall.pivot = {0.5f, 0};
    tall.offset = {0, 236};
    tall.size = {680, 56};
    // Centred on 640 with a width of 700: 640 - 350 = 290.
    EXPECT_EQ(UiRect::Of(bar).min, glm::vec2(290, 96)) << "wide: its own rectangle";
    Screen::SetSize({720, 1280}); // the canvas's scale is 1 there too
    // Centred on 360 with a width of 680: 360 - 340 = 20.
    EXPECT_EQ(UiRect::Of(bar).min, glm::vec2(20, 236));
    EXPECT_EQ(UiRect::Of(bar).size, glm::vec2(680, 56));
    tall.SetEnabled(false);
    // The wide rectangle on the narrow screen: 360 - 350 = 10.
    EXPECT_EQ(UiRect::Of(bar).min, glm::vec2(10, 96)) << "switched off, it has no say";
    Screen::SetSize({1280, 720});
}

TEST(UiLayout, ChildrenLayOutInTheirParentAndScaleWithTheCanvas)
{
    UiFixture f;
    Screen::SetSize({2560, 1440});
    GameObject& dialog = f.Place(f.canvas, "Dialog", {0, 0}, {400, 300});
    UiRect& corner = *f.Place(dialog, "Close", {-10, 10}, {40, 40}).GetComponent<UiRect>();
    corner.anchor_min = corner.anchor_max = corner.pivot = {1, 0};
    const Rect r = corner.ScreenRect();
    // At scale 2 the dialog is 800 x 600, with its right edge at 1680 and its top at 420. The
    // button hangs from that corner by its own top right: 20 in and 20 down, then 80 to the left,
    // which gives (1580, 440).
    EXPECT_EQ(r.min, glm::vec2(1280 + 400 - 20 - 80, 720 - 300 + 20));
    EXPECT_EQ(r.size, glm::vec2(80, 80));
}

// Drawing and hit testing must use the same scaled rectangles, otherwise a press would land where
// a control used to be. A parent's scale shrinks its children's offsets as well, while a control's
// own scale leaves its centre in place.
TEST(UiLayout, AScaledObjectShrinksAboutItsPivotWithEverythingOnItAndThePointerFollows)
{
    UiFixture f;
    Screen::SetSize({1280, 720});
    GameObject& box = f.Place(f.canvas, "Box", {0, 0}, {400, 200});
    Button& inside = f.ButtonAt("Inside", {0, 0}, {100, 100});
    inside.Owner().SetParent(&box, false);
    inside.Owner().GetComponent<UiRect>()->offset = {100, 0};
    box.Transform().SetLocalScale({0.5f, 0.5f, 1});
    const Rect r = UiRect::Of(box);
    EXPECT_EQ(r.min, glm::vec2(640 - 100, 360 - 50)) << "about its centre, the pivot";
    EXPECT_EQ(r.size, glm::vec2(200, 100));
    const Rect child = UiRect::Of(inside.Owner());
    EXPECT_EQ(child.size, glm::vec2(50, 50));
    // The offset of 100 becomes 50 under a parent at half size.
    EXPECT_EQ(child.Centre(), glm::vec2(640 + 50, 360)) << "its offset shrinks with it";
    // At full size the child reached from 690 to 790; halved it reaches from 665 to 715, so 735
    // now misses it.
    f.Click({640 + 95, 360});
    EXPECT_TRUE(f.panel.calls.empty()) << "where the child was before it shrank";
    f.Click(child.Centre());
    EXPECT_EQ(f.panel.calls, std::vector<std::string>{"Inside"});
    // The point used is where the child was last seen, so only its lost size can keep the press
    // away.
    box.Transform().SetLocalScale({0, 0, 1});
    f.Click(child.Centre());
    EXPECT_EQ(f.panel.calls.size(), 1u) << "shrunk to nothing, it takes no press";

    // A button that pulses grows and shrinks where it stands, not toward its parent's middle.
    box.Transform().SetLocalScale({1, 1, 1});
    for (const float pulse : {0.8f, 1.15f}) {
        inside.Owner().Transform().SetLocalScale({pulse, pulse, 1});
        EXPECT_EQ(UiRect::Of(inside.Owner()).Centre(), glm::vec2(640 + 100, 360)) << pulse;
        EXPECT_EQ(UiRect::Of(inside.Owner()).size, glm::vec2(100 * pulse)) << pulse;
    }
}

// Sets up one control for each reason to refuse a press, clicks them in turn, and checks that only
// three names arrive.
TEST(UiPointer, APressReachesTheTopmostActiveInteractableControlOnly)
{
    UiFixture f;
    f.ButtonAt("Play", {0, 0});
    f.ButtonAt("Retry", {0, 200});
    f.ButtonAt("Locked", {0, -200}).interactable = false;
    f.ButtonAt("Hidden", {300, 0}).Owner().SetActive(false);
    f.ButtonAt("Under", {-300, 0});
    f.ButtonAt("Shrunk", {0, -100}, {0, 0}); // a box scaled away while closed
    // Made after Under, so it lies in front of it. It has an image but no button: it takes nothing
    // itself and still keeps the press from what is behind.
    GameObject& cover = f.Place(f.canvas, "Cover", {-300, 0}, {300, 300});
    cover.AddComponent<Image>();
    // The label lies over the button as its child. A press on it must pass up to the button, or
    // the text would leave a dead patch in the middle.
    GameObject& label = f.Place(f.ButtonAt("Next", {300, 200}).Owner(), "Label", {0, 0}, {150, 40});
    label.AddComponent<Text>().text = "Next";

    const glm::vec2 centre(640, 360);
    f.Click(centre);                       // Play
    f.Click(centre + glm::vec2(0, 200));   // Retry
    f.Click(centre + glm::vec2(0, -200));  // Locked: nothing
    f.Click(centre + glm::vec2(300, 0));   // Hidden: nothing
    f.Click(centre + glm::vec2(-300, 0));  // Under, behind Cover: nothing
    f.Click(centre + glm::vec2(0, -100));  // Shrunk to nothing: nothing
    f.Click(centre + glm::vec2(300, 200)); // on Next's label: Next
    f.Click(centre + glm::vec2(600, 300)); // nothing there
    // The release falls on Retry, which must not be clicked either, since the press did not begin
    // there.
    UiPointer::Down(centre);               // pressed on Play, released off it: no click
    UiPointer::Up(centre + glm::vec2(0, 200));
    EXPECT_THAT(f.panel.calls, ElementsAre("Play", "Retry", "Next"));
    // HitTest answers which control would take a press, here none, while FrontAt answers which
    // object is in front, even one that takes no presses.
    EXPECT_EQ(UiPointer::HitTest(centre + glm::vec2(-300, 0)), nullptr);
    EXPECT_EQ(UiPointer::FrontAt(centre + glm::vec2(-300, 0)), &cover);
}

// A canvas inside another can lift its contents above siblings that come later. The test clicks
// one spot twice and changes only the sorting order in between.
TEST(UiPointer, ANestedCanvasOfAHigherSortingOrderIsInFrontWhateverTheHierarchysOrder)
{
    UiFixture f;
    GameObject& panel = f.Place(f.canvas, "PausePanel", {0, 0}, {600, 400});
    panel.AddComponent<Canvas>().sorting_order = 1;
    Button& resume = f.ButtonAt("Resume", {0, 0});
    resume.Owner().SetParent(&panel, false);
    f.ButtonAt("Report", {0, 0}); // later in the hierarchy, over the same spot
    f.Click({640, 360});
    EXPECT_THAT(f.panel.calls, ElementsAre("Resume"));
    // The button has no canvas of its own; its order comes from the nested one above it.
    EXPECT_EQ(Canvas::OrderOf(resume.Owner()), 1);
    panel.GetComponent<Canvas>()->sorting_order = 0;
    f.Click({640, 360});
    EXPECT_THAT(f.panel.calls, ElementsAre("Resume", "Report")) << "of one order, the hierarchy decides";
}

// The sprite in use is compared by pointer, so the very sprite that was there before the press
// must be put back on release.
TEST(UiPointer, AButtonShowsItsPressedLookWhileHeld)
{
    UiFixture f;
    Button& play = f.ButtonAt("Play", {0, 0});
    Image& image = *play.Owner().GetComponent<Image>();
    auto normal = std::make_shared<Sprite>("play_normal", "", glm::ivec2(200, 80));
    auto pressed = std::make_shared<Sprite>("play_pressed", "", glm::ivec2(200, 80));
    image.sprite = normal;
    play.pressed_sprite = pressed;
    UiPointer::Down({640, 360});
    EXPECT_EQ(image.sprite, pressed);
    EXPECT_TRUE(play.IsPressed());
    UiPointer::Up({640, 360});
    EXPECT_EQ(image.sprite, normal);
    EXPECT_FALSE(play.IsPressed());
}

// A change event is sent only if the value after clamping and rounding differs from the one held.
// The list of calls is therefore shorter than the list of settings.
TEST(UiSlider, ValuesClampRoundAndFireOnlyWhenTheyChange)
{
    UiFixture f;
    GameObject& o = f.Place(f.canvas, "Music", {0, 0}, {400, 40});
    Slider& slider = o.AddComponent<Slider>();
    slider.on_change.Add({&f.panel, f.panel.Class().FindMethod("Volume"), {}, true});
    slider.SetValue(0.25f);
    slider.SetValue(0.25f); // unchanged: no call
    slider.SetValue(7);     // clamped to 1
    slider.SetValueFromInput(-1);
    // The slider is 400 wide around 640, so it runs from 440 to 840. A press at 740 is 300 of 400
    // along, 0.75. The release at the end where it already stands adds no call.
    UiPointer::Down({640 + 100, 360}); // three quarters along
    UiPointer::Move({640 + 200, 360}); // the far end
    UiPointer::Up({640 + 200, 360});
    EXPECT_THAT(f.panel.calls,
                ElementsAre("volume 0.25", "volume 1.00", "volume 0.00", "volume 0.75", "volume 1.00"));

    slider.whole_numbers = true;
    slider.min_value = 0;
    slider.max_value = 9;
    f.panel.calls.clear();
    // Rounding comes before the comparison: 3.4 and 3.2 are both 3 and give one call, while 8.6
    // becomes 9.
    slider.SetValue(3.4f);
    slider.SetValue(3.2f); // still 3
    slider.SetValue(8.6f);
    EXPECT_THAT(f.panel.calls, ElementsAre("volume 3.00", "volume 9.00"));
    EXPECT_FLOAT_EQ(slider.Value(), 9);
}

TEST(UiSteeringWheel, TurnsWithTheDragUpToItsLimitAndSpringsBack)
{
    UiFixture f;
    GameObject& o = f.Place(f.canvas, "Wheel", {0, 0}, {200, 200});
    SteeringWheel& wheel = o.AddComponent<SteeringWheel>();
    wheel.max_angle = 90;
    const glm::vec2 centre(640, 360);
    // Screen y grows downward, so a negative y is above the centre.
    UiPointer::Down(centre + glm::vec2(0, -100)); // top of the wheel
    UiPointer::Move(centre + glm::vec2(100, 0));  // a quarter turn clockwise
    EXPECT_NEAR(wheel.Value(), 1, 1e-4);
    // The finger is now half a turn from where it began, but the wheel stops at 90.
    UiPointer::Move(centre + glm::vec2(0, 100)); // further: held at the limit
    EXPECT_NEAR(wheel.Value(), 1, 1e-4);
    // The turn beyond the limit is thrown away, not stored: a quarter back from 90 gives 0. Had
    // the excess been kept, 180 - 90 would leave the wheel at its limit and it would feel stuck.
    UiPointer::Move(centre + glm::vec2(100, 0)); // back a quarter
    EXPECT_NEAR(wheel.Value(), 0, 1e-4);
    UiPointer::Move(centre + glm::vec2(0, -100)); // a quarter anticlockwise
    EXPECT_NEAR(wheel.Value(), -1, 1e-4);
    // The spring must not pull while a finger is on the wheel, so a step changes nothing.
    f.t.Step();
    EXPECT_NEAR(wheel.Value(), -1, 1e-4) << "held";
    UiPointer::Up(centre);
    for (int i = 0; i < 5; ++i)
        f.t.Step(); // 360 degrees a second: 6 a frame, 30 back
    EXPECT_NEAR(wheel.Angle(), -60, 1e-3);
    f.t.Run(1);
    // A second is more than the 60 degrees left need, and the wheel must stop at exactly 0 without
    // swinging past.
    EXPECT_EQ(wheel.Value(), 0);

    // Half of the 90 degree limit is 45 degrees. A clockwise turn is drawn as a negative z angle,
    // which reads back as 315.
    Input::HoldWheel(0.5f); // a script's `wheel 0.5`
    f.t.Step();
    EXPECT_NEAR(wheel.Value(), 0.5f, 1e-5);
    EXPECT_NEAR(o.Transform().LocalEulerAngles().z, 360 - 45, 1e-3) << "drawn turned clockwise";
    // Letting go hands the wheel back to its spring, as lifting a finger does.
    Input::ReleaseWheel();
    f.t.Run(1);
    EXPECT_EQ(wheel.Value(), 0);
}

TEST(UiSprite, SpritesArePngFilesUnderSprites)
{
    TestScene t;
    TempDir assets;
    RegisterUiComponents();
    const unsigned char png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0,  0, 0, 13, 'I', 'H', 'D',
                                 'R',  0,   0,   1,   0,    0,    0,    0,    64, 8, 6, 0,  0,   0};
    // The length is given because the data contains zero bytes; built from a plain C string, the
    // content would end at the first of them.
    assets.Write("sprites/pause.png", std::string(reinterpret_cast<const char*>(png), sizeof(png)));
    assets.Write("sprites/fake.png", "not a picture at all, really");
    AssetRegistry registry(assets.path);
    auto pause = registry.Get<Sprite>("pause");
    // These few bytes are the whole file, so the size must be readable without any pixel data.
    EXPECT_EQ(pause->Size(), glm::ivec2(256, 64));
    // Three ways to fail, each raising an error instead of returning null: no such file, a file
    // that is not a PNG, and a name that would lead out of the sprites folder.
    EXPECT_THROW(registry.Find("Sprite", "missing"), EngineError);
    EXPECT_THROW(registry.Find("Sprite", "fake"), EngineError);
    EXPECT_THROW(registry.Find("Sprite", "../scenes/build"), EngineError);
}

// Each press has an id, and the pointer remembers which control belongs to which id. Moving or
// lifting one finger must not disturb what the other one holds.
TEST(UiPointer, TwoFingersHoldTwoControlsAtOnce)
{
    UiFixture f;
    GameObject& accelerator = f.Place(f.canvas, "Accelerator", {400, 100}, {120, 200});
    PointerEvents& pedal = accelerator.AddComponent<PointerEvents>();
    pedal.on_down.Add(
        {&f.panel, f.panel.Class().FindMethod("Pressed"), MethodArg(std::string("gas on")), false});
    pedal.on_up.Add(
        {&f.panel, f.panel.Class().FindMethod("Pressed"), MethodArg(std::string("gas off")), false});
    GameObject& wheel_object = f.Place(f.canvas, "Wheel", {-300, 0}, {200, 200});
    SteeringWheel& wheel = wheel_object.AddComponent<SteeringWheel>();
    wheel.max_angle = 90;

    const glm::vec2 pedal_at(640 + 400, 360 + 100), wheel_centre(640 - 300, 360);
    UiPointer::Down(pedal_at, 1);                          // one finger on the pedal
    UiPointer::Down(wheel_centre + glm::vec2(0, -100), 2); // another on the wheel
    UiPointer::Move(wheel_centre + glm::vec2(100, 0), 2);  // turned a quarter
    EXPECT_NEAR(wheel.Value(), 1, 1e-4);
    // Seen while finger 2 is turning the wheel: the pedal has had its press and no release.
    EXPECT_THAT(f.panel.calls, ElementsAre("gas on")) << "still held";
    // Lifted in the other order than pressed, so a release must go by its id and not simply end
    // the latest press.
    UiPointer::Up(wheel_centre + glm::vec2(100, 0), 2);
    UiPointer::Up(pedal_at, 1);
    EXPECT_THAT(f.panel.calls, ElementsAre("gas on", "gas off"));
    EXPECT_FALSE(wheel.IsHeld());
}

// The control counts its presses: down is sent with the first and up when the last has gone,
// however many come between.
TEST(UiPointer, AHeldControlIsHeldWhileAnyOfItsPressesIsDown)
{
    UiFixture f;
    GameObject& print = f.Place(f.canvas, "Print", {0, 0}, {200, 200});
    PointerEvents& held = print.AddComponent<PointerEvents>();
    held.on_down.Add(
        {&f.panel, f.panel.Class().FindMethod("Pressed"), MethodArg(std::string("down")), false});
    held.on_up.Add({&f.panel, f.panel.Class().FindMethod("Pressed"), MethodArg(std::string("up")), false});
    const glm::vec2 centre(640, 360);

    UiPointer::Down(centre, 1);  // a finger
    // A second press on a control already held sends no second down event.
    UiPointer::Down(centre, -3); // and a key standing in for another
    UiPointer::Up(centre, 1);
    EXPECT_THAT(f.panel.calls, ElementsAre("down")) << "the key still holds it";
    UiPointer::Up(centre, -3);
    EXPECT_THAT(f.panel.calls, ElementsAre("down", "up"));

    // A pointer that presses again without having let go lets go first, so its one up ends the hold.
    f.panel.calls.clear();
    // The same id twice is not two presses. Counting it as two would leave the control held for
    // ever, since only one release follows.
    UiPointer::Down(centre, 0);
    UiPointer::Down(centre, 0);
    UiPointer::Up(centre, 0);
    EXPECT_THAT(f.panel.calls, ElementsAre("down", "up", "down", "up"));
}

namespace {
// A menu of five buttons in a cross, a slider below it and a switched-off button:
//
//              Top
//     Left    Middle    Right
//             Bottom
//           [ Volume  ]        Locked (not interactable)
struct FocusFixture : UiFixture
{
    Slider* volume = nullptr;
    FocusFixture()
    {
        // The order matters: Top is the canvas's first child, which one test relies on when it
        // looks up the button by index.
        ButtonAt("Top", {0, -200});
        ButtonAt("Left", {-300, 0});
        ButtonAt("Middle", {0, 0});
        ButtonAt("Right", {300, 0});
        ButtonAt("Bottom", {0, 150});
        // Placed beside the slider, where a search for the nearest control could pick it by
        // mistake if it did not ask whether the control can be used.
        ButtonAt("Locked", {400, 280}).interactable = false;
        GameObject& o = Place(canvas, "Volume", {0, 280}, {400, 40});
        volume = &o.AddComponent<Slider>();
        volume->on_change.Add({&panel, panel.Class().FindMethod("Volume"), {}, true});
    }
    // The name, or "none" if nothing has the focus, so that a failed comparison is readable.
    std::string Focused() const { return UiFocus::Focused() ? UiFocus::Focused()->Name() : "none"; }

    // A dialogue over the menu (darkened behind it, so the menu below cannot be
    // pressed) with a row of buttons; it takes the focus on `first` (none: it
    // holds the focus back) as it opens.
    GameObject& Dialogue(const std::string& name,
                         std::initializer_list<std::pair<const char*, float>> buttons, const char* first,
                         int order = 1)
    {
        GameObject& dim = Place(canvas, name, {0, 0}, {1280, 720});
        // Kept inactive while it is filled, so that it opens only once, with its buttons and its
        // chosen control in place.
        dim.SetActive(false);
        dim.AddComponent<Image>();
        dim.AddComponent<Canvas>().sorting_order = order;
        for (const auto& [button, x] : buttons)
            ButtonAt(button, {x, 0}).Owner().SetParent(&dim, false);
        FocusPanel& panel = dim.AddComponent<FocusPanel>();
        // Looked up after the buttons have been moved under the panel, because the path runs
        // through it, as in /Canvas/Dialogue/Cancel.
        if (first)
            panel.first = t.Scene().FindPath("/Canvas/" + name + "/" + first);
        dim.SetActive(true);
        return dim;
    }
    // Three moves are needed: the first only shows the focus on Top, the second goes down to
    // Middle and the third reaches Right.
    void ToRight()
    {
        UiFocus::Move(UiFocus::Way::Down);
        UiFocus::Move(UiFocus::Way::Down);
        UiFocus::Move(UiFocus::Way::Right);
        ASSERT_EQ(Focused(), "Right");
    }
};
} // namespace

// Walks the cross in one long chain, each step starting where the one before ended. A move with
// nothing that way returns false and leaves the focus alone.
TEST(UiFocus, TheFirstKeyShowsTheFocusThenEachMovesItToTheNearestControlThatWay)
{
    FocusFixture f;
    EXPECT_FALSE(UiFocus::Shown());
    EXPECT_EQ(f.Focused(), "Top") << "the first in reading order";
    EXPECT_TRUE(UiFocus::Move(UiFocus::Way::Down));
    EXPECT_TRUE(UiFocus::Shown());
    EXPECT_EQ(f.Focused(), "Top") << "the first key only shows it";

    using W = UiFocus::Way;
    struct Step
    {
        W way;
        const char* to;
        bool moved;
    };
    // Directions look at positions, while Next and Previous follow the reading order, which starts
    // at Top and ends at Volume. Both wrap around: Next on Volume gives Top, and Previous on Top
    // gives Volume.
    const Step steps[] = {
        {W::Down, "Middle", true},  {W::Left, "Left", true},      {W::Left, "Left", false},
        {W::Up, "Top", true},       {W::Right, "Right", true}, // ahead, none in line
        {W::Down, "Bottom", true},  {W::Down, "Volume", true}, // past Locked, which cannot take it
        {W::Down, "Volume", false}, {W::Up, "Bottom", true},      {W::Next, "Volume", true},
        {W::Next, "Top", true},     {W::Previous, "Volume", true}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.to);
        EXPECT_EQ(UiFocus::Move(s.way), s.moved);
        EXPECT_EQ(f.Focused(), s.to);
    }
}

// A key press goes through the same pointer code as a finger, under the id -3, so a button is held
// until that id is released and is clicked only then.
TEST(UiFocus, APressClicksTheFocusedButtonAndAFocusedSliderIsSteppedAlong)
{
    FocusFixture f;
    EXPECT_FALSE(UiFocus::Press(-3)) << "hidden: the first press only shows it";
    EXPECT_TRUE(UiFocus::Press(-3));
    EXPECT_TRUE(f.canvas.Child(0).GetComponent<Button>()->IsPressed()) << "held until let go";
    UiPointer::Release(-3);
    EXPECT_THAT(f.panel.calls, ElementsAre("Top"));

    EXPECT_FALSE(UiFocus::Step(1)) << "no slider focused";
    // One back from Top, the first in order, wraps round to the slider at the end.
    UiFocus::Move(UiFocus::Way::Previous);
    ASSERT_EQ(f.Focused(), "Volume");
    f.panel.calls.clear();
    EXPECT_TRUE(UiFocus::Step(1));
    // A step is a twentieth of the range: one step gives 0.05, and three back would give -0.10,
    // which is clamped to 0.
    EXPECT_TRUE(UiFocus::Step(-3));
    EXPECT_THAT(f.panel.calls, ElementsAre("volume 0.05", "volume 0.00")) << "twentieths, clamped";
    f.volume->whole_numbers = true;
    f.volume->max_value = 5;
    f.panel.calls.clear();
    // A twentieth of 5 is 0.25, which would round back to 0 and leave the slider stuck, so a
    // whole-number slider moves by at least 1.
    UiFocus::Step(1);
    EXPECT_THAT(f.panel.calls, ElementsAre("volume 1.00")) << "at least one whole number";

    f.Click({10, 10}); // the mouse: nothing there, but the focus hides
    EXPECT_FALSE(UiFocus::Shown());
}

// This dialogue has no FocusPanel, so nothing says where the focus should go. It settles by
// distance from where it last was, both when the dialogue opens and when it closes.
TEST(UiFocus, APanelOverTheMenuKeepsTheFocusAndWhenItClosesTheFocusComesBackNearby)
{
    FocusFixture f;
    UiFocus::Move(UiFocus::Way::Down);
    UiFocus::Move(UiFocus::Way::Down);
    UiFocus::Move(UiFocus::Way::Right);
    ASSERT_EQ(f.Focused(), "Right");

    // A dialogue darkens the screen (which keeps the pointer off the menu) and shows two buttons.
    GameObject& dim = f.Place(f.canvas, "Dim", {0, 0}, {1280, 720});
    dim.AddComponent<Image>();
    dim.AddComponent<Canvas>().sorting_order = 1;
    for (const auto& [name, x] : {std::pair("Cancel", -100.0f), std::pair("Quit", 150.0f)})
        f.ButtonAt(name, {x, 0}).Owner().SetParent(&dim, false);
    // Right stands at 300 and Quit at 150, nearer than Cancel at -100.
    EXPECT_EQ(f.Focused(), "Quit") << "the one nearest where it was";
    EXPECT_FALSE(UiFocus::Move(UiFocus::Way::Up)) << "nothing of the menu below can be reached";
    EXPECT_TRUE(UiFocus::Move(UiFocus::Way::Left));
    EXPECT_EQ(f.Focused(), "Cancel");

    dim.SetActive(false);
    // The focus was on Cancel at -100: Middle is 100 away and Left 200.
    EXPECT_EQ(f.Focused(), "Middle") << "nearest the dialogue's Cancel";

    // While the ad shows, no control may have the focus or take a key press. The place is
    // remembered, so closing the ad brings back the same control.
    AdService::Instance().ShowInterstitial(0);
    f.t.Step(); // a frame with the ad on
    EXPECT_EQ(UiFocus::Focused(), nullptr) << "an ad covers everything";
    EXPECT_FALSE(UiFocus::Press(-3));
    AdService::Instance().Close();
    EXPECT_EQ(f.Focused(), "Middle") << "and it comes back where it was";
}

// With a FocusPanel the focus goes to the named control and the one that had it is remembered,
// which overrides the rule of the nearest on both ways.
TEST(UiFocus, APanelThatOpensTakesTheFocusOnItsControlAndClosingGivesItBackToTheOneThatHadIt)
{
    FocusFixture f;
    f.ToRight();
    // Quit is nearest Right, and Middle nearest Quit: neither is where the focus goes.
    GameObject& dialogue = f.Dialogue("Dialogue", {{"Cancel", -300}, {"Quit", 120}}, "Cancel");
    EXPECT_EQ(f.Focused(), "Cancel") << "the control the panel names";
    EXPECT_TRUE(UiFocus::Shown()) << "shown as it was";
    EXPECT_TRUE(UiFocus::Move(UiFocus::Way::Right));
    ASSERT_EQ(f.Focused(), "Quit");

    // A second panel over the first, closed again, gives it back to the first.
    GameObject& pause = f.Dialogue("Pause", {{"Resume", 0}}, "Resume", 2);
    EXPECT_EQ(f.Focused(), "Resume");
    // The panels are nested, so each remembers its own: closing the inner one leads to Quit, where
    // the focus stood in the outer, and not yet to Right.
    pause.SetActive(false);
    EXPECT_EQ(f.Focused(), "Quit");

    dialogue.SetActive(false);
    EXPECT_EQ(f.Focused(), "Right") << "back to the control that had it before the dialogue opened";
    EXPECT_TRUE(UiFocus::Shown());
}

// The remembered control may be lost while the dialogue is open. Each way of losing it must lead
// back to the search for the nearest.
TEST(UiFocus, APanelClosingOverAGoneControlSettlesOnTheNearestInstead)
{
    struct Case
    {
        const char* what;
        void (*take_away)(GameObject& right);
    };
    for (const Case c :
         {Case{"hidden", [](GameObject& o) { o.SetActive(false); }},
          Case{"switched off", [](GameObject& o) { o.GetComponent<Button>()->interactable = false; }},
          Case{"destroyed", [](GameObject& o) { Engine::Current().Destroy(o); }}}) {
        SCOPED_TRACE(c.what);
        FocusFixture f;
        f.ToRight();
        GameObject& dialogue = f.Dialogue("Dialogue", {{"Cancel", -300}, {"Quit", 120}}, "Quit");
        c.take_away(*f.t.Scene().FindPath("/Canvas/Right"));
        f.t.Step();
        dialogue.SetActive(false);
        // Quit is at 120, so Middle at 0 is nearest. A panel that still went by its memory would
        // look for Right.
        EXPECT_EQ(f.Focused(), "Middle") << "the control nearest the dialogue's Quit";
    }
}

// A panel without a named control opens with no focus, so a key already in use for something else
// cannot press one of its buttons. Only a move brings the focus back.
TEST(UiFocus, APanelNamingNoControlHoldsTheFocusBackUntilThePlayerMoves)
{
    FocusFixture f;
    f.ToRight();
    GameObject& box = f.Dialogue("Box", {{"Drill", -300}, {"Roll", 300}}, nullptr);
    EXPECT_EQ(UiFocus::Focused(), nullptr) << "none of the box's controls";
    EXPECT_FALSE(UiFocus::Shown());
    EXPECT_FALSE(UiFocus::Step(1));

    // A panel opened over it and closed again leaves it held back.
    GameObject& pause = f.Dialogue("Pause", {{"Resume", 0}}, "Resume", 2);
    EXPECT_EQ(f.Focused(), "Resume");
    pause.SetActive(false);
    // Closing the upper panel must restore the held-back state, not fall back to the control
    // nearest Resume.
    EXPECT_EQ(UiFocus::Focused(), nullptr);

    // Pressed twice on purpose: elsewhere a first press only shows the focus and a second one
    // acts. Here neither may do anything.
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(UiFocus::Press(-3)) << "a press presses nothing";
        UiPointer::Release(-3);
    }
    EXPECT_TRUE(f.panel.calls.empty());
    EXPECT_EQ(UiFocus::Focused(), nullptr);

    EXPECT_TRUE(UiFocus::Move(UiFocus::Way::Left)) << "a move shows it";
    EXPECT_TRUE(UiFocus::Shown());
    // The move only reveals the focus, so its direction does not count; the next one moves it to
    // Roll.
    EXPECT_EQ(f.Focused(), "Drill") << "on the box's first control";
    EXPECT_TRUE(UiFocus::Move(UiFocus::Way::Right));
    EXPECT_EQ(f.Focused(), "Roll");

    box.SetActive(false);
    // The control from before the box opened was remembered although the box itself named none.
    EXPECT_EQ(f.Focused(), "Right");
}

// Pressing the arrow hides that same arrow when the last page is reached. The focus should stay
// with the pager so the player can turn back at once.
TEST(UiFocus, APagersArrowThatHidesAtTheEndHandsTheFocusToTheOtherArrow)
{
    FocusFixture f;
    GameObject& strip = f.Place(f.canvas, "Strip", {0, 0}, {0, 0});
    Pager& pager = strip.AddComponent<Pager>();
    pager.pages = {0, -1400};
    Button& previous = f.ButtonAt("Previous", {-500, 0}, {90, 90});
    Button& next = f.ButtonAt("Next", {500, 0}, {90, 90});
    // Bound to the pager by name, so the key press goes the whole way: focus, button, pager, then
    // the arrow being hidden.
    next.on_click.Add({&pager, pager.Class().FindMethod("Next"), {}, false});
    pager.previous = &previous.Owner();
    pager.next = &next.Owner();
    // The pager updates its arrows in a step. On the first of the two pages Previous has to be
    // hidden.
    f.t.Step();
    ASSERT_FALSE(previous.Owner().ActiveSelf());

    UiFocus::Move(UiFocus::Way::Right);
    // The focus starts at Top and needs several moves to get to Next. The limit of four keeps a
    // broken search from looping for ever.
    for (int i = 0; i < 4 && f.Focused() != "Next"; ++i)
        UiFocus::Move(UiFocus::Way::Right);
    ASSERT_EQ(f.Focused(), "Next");
    UiFocus::Press(-3);
    UiPointer::Release(-3);
    f.t.Step();
    EXPECT_FALSE(next.Owner().ActiveSelf()) << "the last page";
    // Next was at 500, so Right at 300 is 200 away and Previous at -500 is 1000 away. By distance
    // alone Right would win; the pager has to hand the focus over itself.
    EXPECT_EQ(f.Focused(), "Previous") << "not Right, which is nearest";
}
