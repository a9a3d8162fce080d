#pragma once
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

class Slider;
class SteeringWheel;
class VehicleController;

// Turns the on-screen driving controls into the vehicle's throttle, brake and
// steer, with three steering schemes: 0 the left and right buttons, 1 tilting
// the device, 2 the on-screen wheel. Lives on "EventHandling", next to the wheel.
// A hard knock to the vehicle shakes the device, and is told to whoever listens.
class VehicleControl final : public Component
{
public:
    static void Bind(Binder<VehicleControl>& b);

    void GearUp();
    void VelocityInput(int value);
    void BrakeInput(int value);
    void SteerInput(int value);
    void StopInput(int value);

    int input_choice = 0; // written by the level controller

    // The vehicle these controls drive, and whether their lever is in R.
    GameObject* Driven() const { return player.Get(); }
    bool Reversing() const { return gear_value < 0; }
    // A hard knock to the driven vehicle: the speed it changed by in one step, m/s.
    Event<float> knocked{"vehicle knocked"};

protected:
    void Start() override;
    void Update() override;

private:
    static constexpr float kSmoothing = 0.05f;   // per frame, whatever the frame time
    static constexpr float kKnockToShake = 1.5f; // m/s lost or gained in one step
    static constexpr float kHardestKnock = 8.0f; // shakes at full strength

    // Scene data.
    Handle<Slider> gear_input;

    // Bound at start-up.
    Handle<GameObject> player;
    Handle<VehicleController> vc; // empty where the level starts with the printing machine
    Handle<SteeringWheel> steer_wheel;

    float velocity = 0;
    float steer_value = 0;
    float temp = 0;
    int gear_value = 0;
};
