#pragma once
#include "engine/core/GameObject.h"

#include <glm/vec3.hpp>
#include <memory>

class RigidBody;
struct ColliderState;

// A collision shape on its object, following the object's placement and scale:
// solid, or a trigger that reports what enters and leaves it. Without a rigid body
// on the object or a parent it is static scenery; with one, it is part of that
// body. Every collider keeps its own identity towards triggers and ray casts.
class Collider : public Component
{
public:
    bool is_trigger = false;
    glm::vec3 center{0}; // offset in the object's own space

    // The rigid body this collider belongs to, if any.
    RigidBody* AttachedBody() const;

    // After its shape's fields change during play (a box's size, a hull's points):
    // the shape, and its body's, are made again before the next step or query. A
    // reshaped trigger sees what is inside it enter again.
    void ShapeChanged();

    ~Collider() override;

protected:
    Collider();
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    std::unique_ptr<ColliderState> state; // the world's bookkeeping, opaque here
};

// Binds the fields every collider has; each shape's Bind calls it first.
template <class T> void BindColliderFields(Binder<T>& b)
{
    b.Field("is_trigger", &Collider::is_trigger).Field("center", &Collider::center);
}
