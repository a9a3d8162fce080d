#pragma once
#include "engine/core/Guard.h"
#include "engine/core/Handle.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// Something a component tells whoever listens, without knowing them: a lower
// part of the game raises it, the parts above it subscribe. Each subscription
// is held by its subscriber: one destroyed drops out, and a handler that throws
// is logged as a failing hook is, the others called all the same. Handlers run
// at once, in the order they subscribed; one may subscribe or cancel others,
// which counts from the next raise.
template <class... Args> class Event
{
public:
    explicit Event(std::string name) : name(std::move(name)) {}

    void Subscribe(Component& subscriber, std::function<void(Args...)> handler)
    {
        subscriptions.push_back({Handle<Component>(subscriber), std::move(handler)});
    }

    void Cancel(const Component& subscriber)
    {
        std::erase_if(subscriptions,
                      [&](const Subscription& s) { return s.subscriber.Get() == &subscriber; });
    }

    void Raise(Args... args)
    {
        std::erase_if(subscriptions, [](const Subscription& s) { return !s.subscriber; });
        const std::vector<Subscription> now = subscriptions;
        for (const Subscription& s : now)
            if (Component* subscriber = s.subscriber.Get())
                RunGuarded(*subscriber, name, [&] { s.handler(args...); });
    }

    size_t Subscribers() const
    {
        return static_cast<size_t>(std::count_if(subscriptions.begin(), subscriptions.end(),
                                                 [](const Subscription& s) { return !!s.subscriber; }));
    }

private:
    struct Subscription
    {
        Handle<Component> subscriber;
        std::function<void(Args...)> handler;
    };

    std::string name;
    std::vector<Subscription> subscriptions;
};
