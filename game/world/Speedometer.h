#pragma once
#include "engine/core/GameObject.h"

#include <string>

class Text;
class VehicleController;

// The driven vehicle's speed beside the pedals, in whole km/h either way.
// Lives on the label it writes.
class Speedometer final : public Component
{
public:
    static void Bind(Binder<Speedometer>& b);

    static std::string Reading(float km_per_hour);

protected:
    void Start() override;
    void LateUpdate() override;

private:
    Handle<VehicleController> vehicle;
    Handle<Text> label;
};
