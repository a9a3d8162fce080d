/*
 * Repaints the zone's marks from the shared ParkingHandling::count, and only when the number of
 * ends has changed.
 */
#include "game/tasks/ParkingBay.h"

#include "engine/reflect/Binder.h"
#include "engine/render/MeshRenderer.h"
#include "game/EntryAt.h"
#include "game/tasks/ParkingHandling.h"

#include <algorithm>

void ParkingBay::Bind(Binder<ParkingBay>& b)
{
    b.Field("marks", &ParkingBay::marks)
        .Field("looks", &ParkingBay::looks)
        .State("shown", &ParkingBay::shown);
}

void ParkingBay::LateUpdate()
{
    const int ends = std::clamp(ParkingHandling::count, 0, 2);
    const std::shared_ptr<Material>* look = EntryAt(looks, ends);
    // shown starts at -1, so the first look is applied even for 0 ends. A missing look leaves
    // shown alone, and it is tried again next frame.
    if (ends == shown || !look)
        return;
    shown = ends;
    for (const Handle<MeshRenderer>& mark : marks)
        if (MeshRenderer* renderer = mark.Get())
            renderer->materials = {*look};
}
