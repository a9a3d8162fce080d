#pragma once
#include "engine/core/EngineError.h"

#include <concepts>
#include <cstddef>
#include <memory>

// Weak references to objects and components.
//
// Every tracked thing (a GameObject, a Component) owns a life token; a Handle keeps
// the raw pointer together with a weak reference to that token. When the target is
// freed the token goes with it and every handle to it reads as empty from then on.
// Nothing that can outlive its target holds a raw pointer.

struct LifeToken
{
};

class Tracked
{
public:
    Tracked() : life(std::make_shared<LifeToken>()) {}
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
    virtual ~Tracked() = default;

    std::weak_ptr<const LifeToken> Life() const { return life; }

protected:
    // Handles expire from here on, even while the rest of the destructor runs.
    void EndLife() { life.reset(); }

private:
    std::shared_ptr<LifeToken> life;
};

template <class T> class Handle
{
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : target(target)
    {
        if (target)
            life = target->Life();
    }
    Handle(T& target) : Handle(&target) {}

    template <class U>
    requires std::convertible_to<U*, T*> Handle(const Handle<U>& other) : Handle(static_cast<T*>(other.Get()))
    {
    }

    // The target, or nullptr once it is destroyed or if it never was set.
    T* Get() const { return life.expired() ? nullptr : target; }

    T* operator->() const { return &Deref(); }
    T& operator*() const { return Deref(); }
    explicit operator bool() const { return Get() != nullptr; }

    void Reset() { *this = Handle(); }

    template <class U> bool operator==(const Handle<U>& other) const { return Get() == other.Get(); }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    T& Deref() const
    {
        T* p = Get();
        if (!p)
            throw EngineError("use of a reference to a missing or destroyed object");
        return *p;
    }

    T* target = nullptr;
    std::weak_ptr<const LifeToken> life;
};
