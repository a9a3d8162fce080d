#pragma once
#include "engine/core/GameObject.h"

#include <memory>
#include <vector>

class Material;
class MeshRenderer;

// The painted outline of a parking zone shows the driver how the vehicle
// stands in it: its own colour while the vehicle is out, green once one end is
// in, brighter green with both ends in. Lives on the zone, beside its triggers.
class ParkingBay final : public Component
{
public:
    static void Bind(Binder<ParkingBay>& b);

    int Shown() const { return shown; }

protected:
    void LateUpdate() override;

private:
    // Scene data.
    std::vector<Handle<MeshRenderer>> marks;
    std::vector<std::shared_ptr<Material>> looks; // by the ends in: none, one, both

    int shown = -1;
};
