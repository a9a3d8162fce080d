/*
 * Gives the scene objects that autoplay works with as absolute paths, so the code that presses or
 * reads an object and the code that checks it exists share one spelling. Objects that occur once
 * are compile-time string constants. Numbered ones, such as levels and tool box steps, get their
 * path from small functions that put the number into a pattern and build a new string on each
 * call. A table at the end pairs each constant with the name of its scene, because a path alone
 * does not say which scene it belongs to.
 */
#pragma once

#include <array>
#include <fmt/format.h>
#include <string>

// The objects the autoplay presses, reads and waits on, as tools/make_front_end_scenes.py
// and tools/make_level_scene.py name them. Every path the autoplay uses is here, and
// tests/app/AutoplayPathsTest.cpp resolves each in the shipped scene it is used in, so a
// generator that renames one fails there rather than in a drive that stalls.
namespace autoplay_paths {

// The main menu ("Sample").
inline constexpr const char* kConsentOk = "/Canvas/ConsentPopup/Window/Ok";
inline constexpr const char* kSettingsButton = "/Canvas/Setting";
inline constexpr const char* kSettingsWindow = "/Canvas/Dialogues/SettingsPopup/Window";
inline constexpr const char* kSettingsCancel = "/Canvas/Dialogues/SettingsPopup/Window/Cancel";
inline constexpr const char* kPlay = "/Canvas/Play";
// The order must agree with the list of steering names in app/main.cpp, whose position in that
// list becomes the steering setting: "tilt" is found at 1 there and is choice 1 here.
inline constexpr int kSteeringSchemes = 3; // buttons, tilt, wheel: the settings window's choices 0, 1, 2
// Takes 0 up to kSteeringSchemes - 1 and does not check it. Scheme 1 gives
// "/Canvas/Dialogues/SettingsPopup/Window/1", so the choices must stay direct children of the
// settings window, named by bare number.
inline std::string SteeringChoice(int scheme)
{
    return fmt::format("{}/{}", kSettingsWindow, scheme);
}

// The objective screen ("Objective").
inline constexpr const char* kObjectiveOk = "/Canvas/Window/Ok";

// Level selection ("LevelSelection").
inline constexpr const char* kSelect = "/Canvas/Select";
inline constexpr const char* kPageNext = "/Canvas/PageNext";
inline constexpr const char* kPagePrevious = "/Canvas/PagePrevious";
// The parent of the level buttons, not a button itself. LevelButton spells this prefix out again,
// so a change to one needs the same change in the other.
inline constexpr const char* kLevelButtons = "/Canvas/Levels"; // one a level, in order
// The number goes into the name as it is, with no offset, padding or range check: 7 gives
// "/Canvas/Levels/Level7".
inline std::string LevelButton(int level)
{
    return fmt::format("/Canvas/Levels/Level{}", level);
}
// Built on LevelButton, as LevelOffer is, so both follow a change to the button's path; the lock
// must stay a direct child of its button.
inline std::string LevelLock(int level)
{
    return LevelButton(level) + "/Lock";
}
inline std::string LevelOffer(int level) // the next level, offered for a video
{
    return LevelButton(level) + "/Offer";
}

// The level ("Level").
inline constexpr const char* kTimer = "/Canvas/TimerBox/Timer";
inline constexpr const char* kRatingDismiss = "/Canvas/Dialogues/RatingPopup/Window/Dismiss";
inline constexpr const char* kLevelComplete = "/Canvas/Dialogues/LevelComplete";
inline constexpr const char* kLevelCompleteHome = "/Canvas/Dialogues/LevelComplete/Window/Home";
inline constexpr const char* kLevelCompleteNext = "/Canvas/Dialogues/LevelComplete/Window/Next";
inline constexpr const char* kAllLevelsComplete = "/Canvas/Dialogues/AllLevelsComplete";
inline constexpr const char* kAllLevelsCompleteHome = "/Canvas/Dialogues/AllLevelsComplete/Window/Home";
inline constexpr const char* kLevelFailed = "/Canvas/Dialogues/LevelFailed";
inline constexpr const char* kLevelFailedReason = "/Canvas/Dialogues/LevelFailed/Window/Reason";
inline constexpr const char* kLevelFailedRetry = "/Canvas/Dialogues/LevelFailed/Window/Retry";
inline constexpr const char* kRewardedWatch = "/Canvas/Dialogues/RewardedPanel/Window/Watch";
// The object's own name differs from the constant's here, as with the damage report's button
// below; the lookup goes by the string, so that is the part to keep in step with the scene.
inline constexpr const char* kRewardedDecline = "/Canvas/Dialogues/RewardedPanel/Window/VideoCancel";
inline constexpr const char* kDamageReportOk = "/Canvas/Dialogues/DamageReport/ReportCheck";
inline constexpr const char* kTaskControls = "/Canvas/TaskControls";
inline constexpr const char* kTaskSelect = "/Canvas/TaskControls/Select";
inline constexpr const char* kTaskText = "/Canvas/TaskText/Text";
// Bounds the numbers meant for StepButton and StepLabel, which do not check them; a scene with
// more or fewer steps needs this changed too.
inline constexpr int kSteps = 5; // the tool box's steps
inline std::string StepButton(int step)
{
    return fmt::format("/Canvas/TaskControls/TaskBox/Step{}", step);
}
inline std::string StepLabel(int step)
{
    return StepButton(step) + "/Label";
}
inline constexpr const char* kAccelerator = "/Canvas/VehicleControls/Drive/Accelerator";
inline constexpr const char* kBrake = "/Canvas/VehicleControls/Drive/Brake";
inline constexpr const char* kGear = "/Canvas/VehicleControls/Drive/Gear";
inline constexpr const char* kSteeringWheel = "/Canvas/VehicleControls/SteeringWheel";
inline constexpr const char* kTiltHint = "/Canvas/VehicleControls/TiltHint";
inline constexpr const char* kSteerLeft = "/Canvas/VehicleControls/SteerLeft";
inline constexpr const char* kSteerRight = "/Canvas/VehicleControls/SteerRight";
inline constexpr const char* kLoadArm = "/Canvas/ExcavatorControls/LoadArm/Slider";
inline constexpr const char* kDeliverArm = "/Canvas/ExcavatorControls/DeliverArm/Slider";
inline constexpr const char* kPrinterStart = "/Canvas/ConstructRoadControls/StartControl/Start";
inline constexpr const char* kPrint = "/Canvas/ConstructRoadControls/MoveControl/Print";

// Each fixed path with the scene it is used in; the numbered ones go with the counts above.
struct ScenePath
{
    // The scene's name as the section comments above quote it, "Sample" for the main menu.
    const char* scene;
    const char* path;
};
// The array's length is deduced from the entries, so adding one needs no count changed. Each entry
// has to spell out ScenePath, since the element type cannot be deduced from bare braces. Nothing
// makes the compiler notice a constant left out of the table, so a new fixed path must be added
// here by hand.
inline constexpr std::array kFixed = {
    ScenePath{"Sample", kConsentOk},
    ScenePath{"Sample", kSettingsButton},
    ScenePath{"Sample", kSettingsWindow},
    ScenePath{"Sample", kSettingsCancel},
    ScenePath{"Sample", kPlay},
    ScenePath{"Objective", kObjectiveOk},
    ScenePath{"LevelSelection", kSelect},
    ScenePath{"LevelSelection", kLevelButtons},
    ScenePath{"LevelSelection", kPageNext},
    ScenePath{"LevelSelection", kPagePrevious},
    ScenePath{"Level", kTimer},
    ScenePath{"Level", kRatingDismiss},
    ScenePath{"Level", kLevelComplete},
    ScenePath{"Level", kLevelCompleteHome},
    ScenePath{"Level", kLevelCompleteNext},
    ScenePath{"Level", kAllLevelsComplete},
    ScenePath{"Level", kAllLevelsCompleteHome},
    ScenePath{"Level", kLevelFailed},
    ScenePath{"Level", kLevelFailedReason},
    ScenePath{"Level", kLevelFailedRetry},
    ScenePath{"Level", kRewardedWatch},
    ScenePath{"Level", kRewardedDecline},
    ScenePath{"Level", kDamageReportOk},
    ScenePath{"Level", kTaskControls},
    ScenePath{"Level", kTaskSelect},
    ScenePath{"Level", kTaskText},
    ScenePath{"Level", kAccelerator},
    ScenePath{"Level", kBrake},
    ScenePath{"Level", kGear},
    ScenePath{"Level", kSteeringWheel},
    ScenePath{"Level", kTiltHint},
    ScenePath{"Level", kSteerLeft},
    ScenePath{"Level", kSteerRight},
    ScenePath{"Level", kLoadArm},
    ScenePath{"Level", kDeliverArm},
    ScenePath{"Level", kPrinterStart},
    ScenePath{"Level", kPrint},
};

} // namespace autoplay_paths
