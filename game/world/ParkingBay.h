#pragma once
#include "engine/core/GameObject.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

class Material;
class MeshRenderer;
class Text;
class VehicleController;

// The painted outline of a parking zone shows the driver how the vehicle
// stands in it: its own colour while the vehicle is out, another once one end
// is in, green with both ends in. The arrow painted in it points the way in:
// the vehicle parks facing its front edge. A hint in the task text's box (in
// place of its line, given back after) explains the colours until the player
// has parked once, and after that while the vehicle stands with an end in; it
// says to turn around while the vehicle stands in the bay facing the wrong way,
// and to go round to the other end to a driver coming up to its front end.
// Its beacon's mast shows from afar only. Lives on the zone, beside its triggers.
class ParkingBay final : public Component
{
public:
    static void Bind(Binder<ParkingBay>& b);
    static void Register(); // the colours are explained once a run

    // Hints: one end in, both ends in, facing the wrong way.
    enum Hint
    {
        kOneEndIn = 0,
        kBothEndsIn = 1,
        kTurnAround = 2,
        kOtherEnd = 3, // coming up to the bay's front end, head on
        kHintCount,
    };

    // How many of the vehicle's parking colliders are in a zone (0 to 2), counted by
    // the zone's triggers (ParkingHandling::count), shared by every zone.
    static int ends_in;

    int Shown() const { return shown; }
    // The vehicle has parked in it: its task starts, and the zone goes.
    void Parked();
    // Where to lead a vehicle at `from`: the way in behind the bay, until it
    // is nearer that than the bay's middle is; then the bay.
    glm::vec3 WayIn(glm::vec3 from) const;

protected:
    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    static constexpr float kApproach = 5;    // m behind the bay's back edge, where the way in starts
    static constexpr float kStandsBelow = 4; // km/h: as still as parking asks
    static constexpr float kBeaconFrom = 30; // m: nearer, the camera shows only a piece of the mast
    static constexpr float kWarnFrom = 45;   // m ahead of the bay's front end where a head-on driver is told

    bool Standing() const; // the vehicle, as still as parking asks
    bool FacesTheWrongWay() const;
    bool ComesToTheFrontEnd() const;
    void ShowHint(int index);

    // Scene data.
    std::vector<Handle<MeshRenderer>> marks;
    std::vector<std::shared_ptr<Material>> looks; // by the ends in: none, one, both
    glm::vec2 size{0};                            // m: the painted bay's width and length
    Handle<GameObject> hint_box;                  // the task text's box: its child 0 carries the line
    std::vector<std::string> hints;               // by Hint
    Handle<GameObject> beacon;                    // the mast seen from afar, hidden close by

    Handle<GameObject> vehicle;
    Handle<VehicleController> vc;
    int shown = -1;
    int hint = -1;            // the hint on show, or none
    std::string covered_text; // what the box said before the hint
    bool covered_shown = false;
    static bool parked_once;
};
