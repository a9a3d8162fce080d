#pragma once
#include "app/autoplay/RoadGraph.h"

#include <deque>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

class GameObject;
class KeyControls;
class Session;
class VehicleController;

// Plays the game as a person would, through a player's inputs only: the
// pointer on the controls shown (the same press a click makes), the tilt, the
// steering wheel. It reads the screen the way a player does, from the scene:
// which panels and controls are up, what the prompts say, where the vehicle and
// the shown parking zone are. From the first screen it takes the consent, the
// menu, level selection, the objective and loading; in a level it drives to the
// zone on the town's roads, parks, and does the level's work: the repair steps
// the prompts ask for, the excavator's scoop and swing, the printing machine's
// run to the finish. It then goes on to the next level.
class AutoPlayer
{
public:
    enum class Mistake
    {
        None,
        WrongStep,      // a wrong repair step first: the level fails and is played again
        TimeOutWatch,   // waits out the countdown, watches the video for more time, then plays on
        TimeOutDecline, // waits out the countdown, declines the video: the level fails and is played again
    };

    enum class InputDevice
    {
        Pointer,
        Keys,
        Pad
    };

    struct Settings
    {
        int first_level = 0; // played in order from here, as far as the stored progress lets it
        int last_level = 9;
        std::optional<int>
            steering; // the scheme to choose in the menu's settings: 0 buttons, 1 tilt, 2 wheel
        Mistake mistake = Mistake::None; // made once, in the first level played
        InputDevice input = InputDevice::Pointer;
    };

    // One attempt at a level.
    struct LevelReport
    {
        int level = 0;
        std::string result;   // "complete", "failed", or "unfinished" when the run stopped in it
        double seconds = 0;   // game time from the level's start to its end
        double allowed = 0;   // what the countdown gave
        double distance = 0;  // m driven
        int collisions = 0;   // hard knocks: the speed falling sharply in a frame
        int stored_level = 0; // the stored progress ("Level") once it ended
    };

    AutoPlayer(Session& session, const Settings& settings);
    ~AutoPlayer();

    // Looks at the screen and acts, before a frame. False once every level asked
    // for is played, or when it is stuck and says why (Failure).
    bool Step();

    const std::vector<LevelReport>& Reports() const { return reports; }
    // Since the level's work began: the first repair step picked, the bucket
    // lowered to the bricks, the print held down.
    bool AtWork() const { return at_work; }
    const std::string& Failure() const { return failure; }
    std::string Table() const;
    nlohmann::json Json() const;

private:
    void FrontEnd();
    void Level();
    // One frame of the drive to the zone, in named steps.
    void Drive(const VehicleController& vehicle, const GameObject& goal);
    struct DriveView // where the vehicle is and which way it faces, on the ground
    {
        glm::vec2 at, forward, right;
    };
    float MeasureDrive(glm::vec3 place, glm::vec2 at,
                       glm::vec2 forward); // its speed; counts distance, knocks
    bool PlanRoute(glm::vec2 at, glm::vec2 forward, const GameObject& goal); // false: no way there
    std::optional<glm::vec2> OnRoute(glm::vec2 at); // where on the route it is; none: off it
    float ToGoal(glm::vec2 on) const;               // along the route; negative past the goal
    float PursuitSteer(const VehicleController& vehicle, const DriveView& view, glm::vec2 on,
                       float speed) const;
    float WantedSpeed(const DriveView& view, glm::vec2 on, float to_goal, float speed) const;
    bool Reverse(float steer, float speed); // true while backing off, or putting the lever back
    bool StartBackingOff(float speed, float wanted, float to_goal); // true when stuck or askew
    void Pedals(float throttle);                                    // +1 accelerator, -1 brake, 0 neither
    void Steer(float steer); // -1 left to +1 right, by the scheme the controls show
    void LiftAll();
    void StartLevelReport();
    bool MakeMistake(); // true while the mistake keeps it from playing on
    // A step button the box shows whose word the prompt names (or, for a mistake, does not).
    std::optional<std::string> StepButton(bool named) const;
    void EndLevelReport(const std::string& result);

    bool Shown(const std::string& path) const;
    bool Pressable(const std::string& path) const;
    // True once pressed; with the keys or the pad it may take a few steps of moving the focus.
    bool Click(const std::string& path);
    void Hold(const std::string& path, int finger);
    void Lift(int finger);
    // True once the slider is at the value (as near as its keys' steps come).
    bool SlideTo(const std::string& path, float value);
    // The keys and the pad.
    std::string KeyFor(const std::string& control) const; // of the key map, for this input; none: ""
    std::string KeyPressing(GameObject& target) const;    // a key whose press lands on it now
    void Tap(const std::string& key);                     // down now, up in the next step
    bool Mine(const std::string& key) const;              // a key of the input it plays with
    bool Focus(GameObject& target);                       // true once it has the focus
    std::string TextOf(const std::string& path) const;
    double Now() const;

    Session& session;
    Settings settings;
    std::optional<RoadGraph> roads;
    std::vector<LevelReport> reports;
    std::string failure;

    // What is held down, by finger: the control's path.
    static constexpr int kAccelerator = 1, kBrake = 2, kSteering = 3, kPrint = 4;
    std::string held[5];
    std::string held_key[5];           // with the keys or the pad: the key held for it
    std::unique_ptr<KeyControls> keys; // none with the pointer
    std::string tapped;                // let go in the next step
    int focus_moves = 0;               // Tabs toward the control it is after
    double wait_until = 0;             // a pause after a press, as a person's

    // The drive under way.
    std::vector<glm::vec2> route;
    size_t along = 0; // the route segment the vehicle is on
    glm::vec3 last_place{0};
    std::deque<std::pair<double, glm::vec2>> track; // its places of the last moments, by game time
    float last_speed = 0;
    double stuck_since = -1, backing_until = -1; // when it stopped against something; backing off until
    double parked_since = -1;                    // standing in the zone since
    float steer_duty = 0;                        // the steering buttons' share of frames, carried over
    bool reversing = false;                      // the lever is at reverse
    int level_in_play = -1; // the level this run is at (its button chosen, or being played)
    int chosen = -1;        // the level whose button was pressed in level selection
    bool in_level = false;  // in the level scene since it was last entered
    bool at_work = false;   // the level's work under way
    bool steering_chosen = false;
    bool going_home = false; // the last level done, back to the menu
    bool mistake_made = false;
    bool failing_on_purpose = false; // the mistake made is to fail the level
    double ad_since = -1;            // when the ad now on screen came
};
