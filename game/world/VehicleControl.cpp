/*
 * Input callbacks store what the driver asks for, and Update passes it on to the vehicle's
 * controller every frame, so a value written only to the controller would be overwritten there.
 * Brakes are the exception and go straight through. Start binds the vehicle; where it finds none,
 * or the vehicle in play is not driven, the controller handle stays empty and the vehicle receives
 * nothing.
 */
#include "game/world/VehicleControl.h"

#include "engine/device/Device.h"
#include "engine/physics/VehicleController.h"
#include "engine/reflect/Binder.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SteeringWheel.h"
#include "game/Names.h"
#include "game/state/DataStorage.h"
#include "game/world/VehicleKind.h"
#include "game/world/VehicleManager.h"

#include <algorithm>

void VehicleControl::Bind(Binder<VehicleControl>& b)
{
    b.Field("input_choice", &VehicleControl::input_choice).Field("gear_input", &VehicleControl::gear_input);
    b.State("velocity", &VehicleControl::velocity)
        .State("steer_value", &VehicleControl::steer_value)
        .State("gear_value", &VehicleControl::gear_value);
    b.Method("GearUp", &VehicleControl::GearUp)
        .Method("VelocityInput", &VehicleControl::VelocityInput)
        .Method("BrakeInput", &VehicleControl::BrakeInput)
        .Method("SteerInput", &VehicleControl::SteerInput)
        .Method("StopInput", &VehicleControl::StopInput);
}

void VehicleControl::Start()
{
    // This relies on VehicleManager having chosen the vehicle in play already. If no kind is
    // found, the vehicle is treated as driven.
    if (const VehicleKind* kind = VehicleManager::KindInPlay(*this); kind && !kind->driven)
        return; // the printing machine moves by its own control
    player = FindWithTag(kTagPlayer);
    steer_wheel = GetComponent<SteeringWheel>();
    if (!player)
        return;
    // This bridge must be the only writer of the vehicle's inputs.
    if (VehicleKeyboardInput* keyboard = player->GetComponent<VehicleKeyboardInput>())
        keyboard->SetEnabled(false);
    vc = player->GetComponent<VehicleController>();
    // Until this line the gear is 0, which multiplies any pedal input to 0; from here the lever
    // counts as forward.
    gear_value = 1;
}

void VehicleControl::Update()
{
    VehicleController* controller = vc.Get();
    if (!controller)
        return;
    controller->throttle = velocity;
    controller->reverse_gear = gear_value < 0;
    // A hit shakes the phone (and a gamepad that can rumble), harder for a harder hit.
    if (const float knock = controller->TakeKnock(); knock > kKnockToShake) {
        // Strength grows with the knock up to full: 4 m/s gives 0.5, and 8 or more gives 1.
        Device::Vibrate(std::min(1.0f, knock / kHardestKnock), 0.25f);
        knocked.Raise(knock);
    }
    switch (input_choice) {
    case 2:
        if (SteeringWheel* wheel = steer_wheel.Get())
            controller->steer = wheel->Value();
        break;
    case 1:
        temp += (Device::Acceleration().x - temp) * kSmoothing;
        controller->steer = temp;
        break;
    case 0:
        // Each frame closes 5 % of the gap: a button held from rest steers 0.05, then 0.0975, and
        // passes half after 14 frames. The tilt scheme eases the same value, so a switch between
        // the two does not jerk the wheels.
        temp += (steer_value - temp) * kSmoothing;
        controller->steer = temp;
        break;
    default:
        break; // an unknown scheme leaves the steering as it was
    }
}

void VehicleControl::GearUp()
{
    Slider* gear = gear_input.Get();
    if (!gear)
        return;
    // The lever snaps to one end or the other: -0.3 becomes -1, while 0 and above become 1. No
    // neutral is left for the pedals to be multiplied by.
    gear->SetValue(gear->Value() < 0 ? -1.0f : 1.0f);
    gear_value = static_cast<int>(gear->Value());
}

void VehicleControl::VelocityInput(int value)
{
    // The gear gives the sign, so a pedal value of 1 in reverse is stored as -1.
    velocity = static_cast<float>(value * gear_value);
}

void VehicleControl::BrakeInput(int value)
{
    if (VehicleController* controller = vc.Get())
        controller->brake = controller->handbrake = static_cast<float>(value);
}

void VehicleControl::SteerInput(int value)
{
    steer_value = static_cast<float>(value);
}

void VehicleControl::StopInput(int value)
{
    // The stored throttle must be cleared along with the controller's, or the next Update would
    // write the old one back.
    velocity = 0;
    steer_value = 0;
    if (VehicleController* controller = vc.Get())
        controller->throttle = 0;
    // The value is the brake's: 1 stops and holds the vehicle, 0 lets the brakes go while throttle
    // and steering stay cleared.
    BrakeInput(value);
}
