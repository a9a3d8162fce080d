#pragma once
#include "engine/core/GameObject.h"

#include <memory>

struct VehicleState;

// Drives its object (which needs a RigidBody) on four raycast wheels: the stand-in
// for a vehicle physics package. Game code sets the four inputs every frame and
// reads the signed speed.
//
// The defaults are the repair truck's: a heavy work vehicle that is easy to park.
// 3,000 kg (the RigidBody's mass), about 5 s to 40 km/h, tops out near 60 km/h,
// stops from 40 km/h in under 10 m on full brake, and stays on its wheels in a
// full-lock turn at top speed (low centre of mass, small roll influence), and
// off the pedals slows from 50 km/h to walking pace in about 9 s. The
// excavator's prefab gives it its own pull, top speed, brakes and lock. Ground for
// it is best laid in tiles under a kilometre across: Bullet's ray casts (the
// wheels') lose precision on larger boxes.
//
// Steering fits the speed, so the same steer input suits creeping into a bay and
// cruising down a street. The lock is full up to where a full-lock turn would
// pull sideways harder than `steer_grip`, and narrows above that to keep to it
// (the truck: 36 degrees to about 17 km/h, 14 at 30, 5 at 50). The wheels trail
// the input by `steer_lag` at top speed, less in proportion below, not at all at
// a standstill, so a turn-in at speed is gentle. Both act per physics step, so
// they are the same at any frame rate.
class VehicleController final : public Component
{
public:
    static void Bind(Binder<VehicleController>& b);

    // Inputs.
    float throttle = 0;  // -1..+1; below 0 drives in reverse
    float brake = 0;     // 0..1
    float handbrake = 0; // 0..1, on the rear wheels
    float steer = 0;     // -1..+1; above 0 turns right
    // The gear lever in reverse. The throttle's sign is what drives; this is what
    // the lever shows while no pedal is pressed (the reversing lamps read it).
    bool reverse_gear = false;

    // Tuning.
    float motor_force = 7000;      // N, full up to 5 km/h below top speed, then fading out
    float top_speed = 60;          // km/h forwards
    float reverse_top_speed = 20;  // km/h
    float brake_force = 20000;     // N at full brake
    float handbrake_force = 15000; // N at full handbrake
    float max_steer_angle = 36;    // degrees at full lock, at walking pace
    float steer_grip = 5;          // m/s², the sideways pull of a full-lock turn at speed
    float steer_lag = 0.3f;        // s the wheels trail the steer input by at top speed
    float wheel_radius = 0.5f;
    float wheel_base = 3.4f;   // front to rear axle, m
    float track_width = 2.0f;  // left to right wheel, m
    float wheel_height = 0.1f; // where the suspension meets the body, above the object's origin
    float suspension_rest = 0.35f;
    float suspension_stiffness = 40;
    float suspension_damping = 4.5f;
    float friction_slip = 2.0f;
    float roll_influence = 0.05f;
    float air_drag = 4;            // N per (m/s) squared
    float rolling_resistance = 40; // N per m/s
    float engine_braking = 1.1f;   // m/s² of slowing with neither pedal pressed

    // In reverse: the lever thrown or the throttle pushing backwards.
    bool InReverse() const { return reverse_gear || throttle < 0; }
    // Signed speed along the vehicle's forward axis, km/h; negative in reverse.
    float Speed() const;
    // The front wheels' full lock at `kmh` either way, degrees.
    float LockAt(float kmh) const;
    // Where the front wheels point now, degrees; above 0 to the right.
    float WheelAngle() const { return wheel_angle; }
    // The hardest knock its body took since the last call, as the speed it
    // changed by in one step (m/s): a kerb or a car hit. Taking it clears it.
    float TakeKnock();

    VehicleController();
    ~VehicleController() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    std::unique_ptr<VehicleState> state;
    float knock = 0;
    float wheel_angle = 0;
};

// The vehicle's standard keyboard input: W/S or the arrow keys for throttle and
// reverse, A/D to steer, space to brake. The game turns it off on the level's
// vehicle and drives the controller from its own controls.
class VehicleKeyboardInput final : public Component
{
protected:
    void Update() override;
};
