#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstdint>

class GameObject;

// Placement of a GameObject: position, rotation and scale local to its parent, and
// the world placement derived from the parent chain. The world placement is kept
// once worked out, until this transform or one above it changes (or the object
// moves to another parent); a change marks the whole subtree below as out of
// date, stopping where it already is, so reading is a look-up and writing costs
// the part of the tree that was read since. Version() counts those changes.
//
// Euler angles are in degrees and applied z first, then x, then y (a rotation of
// Ry * Rx * Rz); read back, each angle lies in 0 <= angle < 360. The loader arm's
// degrees and the printing machine's trail orientation are written against this.
class Transform
{
public:
    explicit Transform(GameObject& owner) : owner(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    glm::vec3 LocalPosition() const { return local_position; }
    void SetLocalPosition(glm::vec3 p)
    {
        local_position = p;
        Changed();
    }
    glm::quat LocalRotation() const { return local_rotation; }
    void SetLocalRotation(glm::quat q)
    {
        local_rotation = glm::normalize(q);
        Changed();
    }
    glm::vec3 LocalScale() const { return local_scale; }
    void SetLocalScale(glm::vec3 s)
    {
        local_scale = s;
        Changed();
    }
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(glm::vec3 degrees);

    glm::vec3 Position() const;
    void SetPosition(glm::vec3 world);
    glm::quat Rotation() const;
    void SetRotation(glm::quat world);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(glm::vec3 degrees);
    // World scale ignoring shear, as a product of the scales up the chain.
    glm::vec3 LossyScale() const;

    const glm::mat4& LocalToWorld() const { return World().matrix; }
    glm::mat4 WorldToLocal() const { return glm::inverse(LocalToWorld()); }
    glm::vec3 TransformPoint(glm::vec3 local) const;
    glm::vec3 InverseTransformPoint(glm::vec3 world) const;
    glm::vec3 TransformDirection(glm::vec3 local) const { return Rotation() * local; }

    // Unit axes of this object in world space: +z forward, +x right, +y up.
    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }

    void Translate(glm::vec3 world_offset) { SetPosition(Position() + world_offset); }
    // Turns by Euler degrees about the object's own axes.
    void Rotate(glm::vec3 degrees) { SetLocalRotation(local_rotation * FromEuler(degrees)); }

    // Keeping the world placement fixed when the parent changes: the parent is
    // already switched, `world` holds the placement from before.
    struct WorldPlacement
    {
        glm::vec3 position;
        glm::quat rotation;
        glm::vec3 scale;
    };
    WorldPlacement Placement() const { return {Position(), Rotation(), LossyScale()}; }
    void SetPlacement(const WorldPlacement& world);

    // Grows whenever the world placement may have changed: what a cache of it
    // (a collider's place in the physics world, say) compares with.
    uint64_t Version() const { return version; }
    // The object has moved to another parent: the subtree's world placement is new.
    void ParentChanged() { Changed(); }
    // Physics watches the transforms of its scenery, which seldom moves: a change
    // of any watched one (or of its object's layer) moves WatchedChanges() on,
    // so a step in which none changed need not look at each.
    void Watch() { watched = true; }
    void NoteWatchedChange()
    {
        if (watched)
            ++watched_changes;
    }
    static uint64_t WatchedChanges() { return watched_changes; }

    // Euler conversions with this engine's conventions.
    static glm::quat FromEuler(glm::vec3 degrees);
    static glm::vec3 ToEuler(glm::quat rotation);

private:
    struct WorldCache
    {
        glm::mat4 matrix;
        glm::quat rotation;
        glm::vec3 scale;
        bool valid = false; // never valid below an invalid one
    };

    const Transform* ParentTransform() const;
    const WorldCache& World() const;
    void Changed();

    GameObject& owner;
    glm::vec3 local_position{0};
    glm::quat local_rotation{1, 0, 0, 0};
    glm::vec3 local_scale{1};
    mutable WorldCache world;
    uint64_t version = 0;
    bool watched = false;
    inline static uint64_t watched_changes = 0;
};
