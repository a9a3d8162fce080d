/*
 * Every frame the bay compares the vehicle's place and heading with its own axes, repaints its
 * marks from the shared count of ends inside, and picks at most one hint. All hints pass through
 * ShowHint, which borrows the task text's box and remembers what it covered, so whatever ends a
 * hint must go through it as well. The vehicle is looked up once in Start; without one, the tests
 * of its position answer no.
 */
#include "game/world/ParkingBay.h"

#include "engine/core/StaticState.h"
#include "engine/physics/VehicleController.h"
#include "engine/reflect/Binder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/EntryAt.h"
#include "game/Names.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

bool ParkingBay::parked_once = false;
int ParkingBay::ends_in = 0;

void ParkingBay::Bind(Binder<ParkingBay>& b)
{
    b.Field("marks", &ParkingBay::marks)
        .Field("looks", &ParkingBay::looks)
        .Field("size", &ParkingBay::size)
        .Field("hint_box", &ParkingBay::hint_box)
        .Field("hints", &ParkingBay::hints)
        .Field("beacon", &ParkingBay::beacon)
        .State("shown", &ParkingBay::shown)
        .State("hint", &ParkingBay::hint);
}

void ParkingBay::Register()
{
    StaticState::Register([] { parked_once = false; });
}

void ParkingBay::Start()
{
    vehicle = FindWithTag(kTagPlayer);
    if (GameObject* v = vehicle.Get())
        vc = v->GetComponent<VehicleController>();
}

// The bay's forward axis points out of its front, so the way in lies behind it. For a bay 8 m long
// the entry is 4 + 5 = 9 m behind the middle, and the lead switches to the bay once the vehicle is
// within 10 m of that entry. The extra metre lets the switch happen before the point is hit
// exactly.
glm::vec3 ParkingBay::WayIn(glm::vec3 from) const
{
    const Transform& bay = Owner().Transform();
    const float to_middle = size.y / 2 + kApproach;
    const glm::vec3 entry = bay.Position() - bay.Forward() * to_middle;
    return glm::distance(from, entry) > to_middle + 1 ? entry : bay.Position();
}

bool ParkingBay::Standing() const
{
    const VehicleController* controller = vc.Get();
    // The speed's sign is dropped, so slow reversing counts as standing too.
    return controller && std::abs(controller->Speed()) < kStandsBelow;
}

bool ParkingBay::FacesTheWrongWay() const
{
    const GameObject* v = vehicle.Get();
    if (!v || !Standing())
        return false;
    const Transform& bay = Owner().Transform();
    // In the bay's own space the outline is a plain rectangle round the origin, however the bay is
    // turned in the world.
    const glm::vec3 at = bay.InverseTransformPoint(v->Transform().Position());
    const bool inside = std::abs(at.x) < size.x / 2 && std::abs(at.z) < size.y / 2;
    // A negative dot product means the vehicle's nose is more than 90 degrees off the bay's
    // forward.
    return inside && glm::dot(v->Transform().Forward(), bay.Forward()) < 0;
}

// Up the bay's own road toward its front end, facing it: it cannot be parked in from there.
bool ParkingBay::ComesToTheFrontEnd() const
{
    const GameObject* v = vehicle.Get();
    if (!v)
        return false;
    const Transform& bay = Owner().Transform();
    const glm::vec3 at = bay.InverseTransformPoint(v->Transform().Position());
    // The watched strip begins at the front edge and reaches two bay widths to either side of the
    // middle line, so a driver slightly off line is told too.
    const bool ahead = at.z > size.y / 2 && at.z < size.y / 2 + kWarnFrom && std::abs(at.x) < size.x * 2;
    // Below -0.5 means within 60 degrees of head-on; traffic crossing the strip gets no hint.
    return ahead && glm::dot(v->Transform().Forward(), bay.Forward()) < -0.5f;
}

void ParkingBay::LateUpdate()
{
    const int ends = std::clamp(ends_in, 0, 2);
    // shown starts at -1, which no count equals, so the first pass paints the marks; after that
    // the materials are replaced only when the count changes.
    if (const std::shared_ptr<Material>* look = EntryAt(looks, ends); look && ends != shown) {
        shown = ends;
        for (const Handle<MeshRenderer>& mark : marks)
            if (MeshRenderer* renderer = mark.Get())
                renderer->materials = {*look};
    }
    if (GameObject* mast = beacon.Get(); mast && vehicle) {
        const float away = glm::distance(vehicle->Transform().Position(), Owner().Transform().Position());
        mast->SetActive(away > kBeaconFrom);
    }
    // The order is the priority: a wrong heading outranks the colours, since both ends can be in
    // while the vehicle faces backwards.
    if (FacesTheWrongWay())
        ShowHint(kTurnAround);
    else if (ComesToTheFrontEnd())
        ShowHint(kOtherEnd);
    else if (ends > 0 && (!parked_once || Standing()))
        ShowHint(ends == 2 ? kBothEndsIn : kOneEndIn); // the first time, or when the driver waits on it
    else
        ShowHint(-1);
}

void ParkingBay::OnDisable()
{
    // LateUpdate no longer runs once the bay is off, so a hint left up here would keep the task
    // text covered.
    ShowHint(-1);
}

void ParkingBay::Parked()
{
    parked_once = true;
    ShowHint(-1);
}

void ParkingBay::ShowHint(int index)
{
    // LateUpdate calls this every frame. Leaving early while nothing changes keeps it from
    // overwriting task text that others set while no hint is up.
    if (index == hint)
        return;
    GameObject* box = hint_box.Get();
    GameObject* line_object = box ? box->ChildOrNull(0) : nullptr;
    Text* label = line_object ? line_object->GetComponent<Text>() : nullptr;
    const std::string* line = EntryAt(hints, index);
    if (!label || (hint == -1 && !line))
        return;
    if (hint == -1) { // the box is the task text's: give it back as it was when the hint goes
        covered_text = label->text;
        covered_shown = box->ActiveSelf();
    }
    // Going from one hint to another keeps the text first covered; only the return to -1 puts it
    // back. An index without a line also counts as -1.
    hint = line ? index : -1;
    label->text = line ? *line : covered_text;
    box->SetActive(line ? true : covered_shown);
}
