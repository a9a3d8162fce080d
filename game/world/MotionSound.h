#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

#include <glm/gtc/quaternion.hpp>

// A machine's loop that sounds while a part of it moves: the excavator's
// hydraulics while its boom and turret follow the sliders, the printing
// machine's belt and screed while it prints. It goes by the part's own turning
// and moving (against its parent, so a vehicle driving round a corner does not
// count), louder and a little higher the faster, full at `full_turn` degrees or
// `full_move` metres a second, and stops once the part rests.
class MotionSound final : public Component
{
public:
    static void Bind(Binder<MotionSound>& b);

protected:
    void Start() override;
    void Update() override;

private:
    static constexpr float kAttack = 12, kRelease = 4; // per second, toward the new pace
    static constexpr float kQuiet = 0.02f;             // of the full pace: under it, it rests

    // Scene data.
    Handle<GameObject> watched; // the moving part
    Handle<AudioSource> source; // the loop
    float full_turn = 30;       // degrees a second
    float full_move = 2;        // m a second
    float level = 1;            // its loudness at full pace

    // Play state.
    float pace = 0; // 0..1, smoothed
    glm::vec3 last_position{0};
    glm::quat last_rotation{1, 0, 0, 0};
};
