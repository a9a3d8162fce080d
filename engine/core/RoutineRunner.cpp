#include "engine/core/RoutineRunner.h"

#include "engine/core/Guard.h"

#include <algorithm>

namespace {
constexpr double kTimeEpsilon = 1e-9;
} // namespace

RoutineRunner::~RoutineRunner()
{
    for (Slot& s : slots)
        if (s.handle)
            s.handle.destroy();
}

void RoutineRunner::Start(Component& owner, const MethodInfo& method, Routine routine, double now,
                          uint64_t frame)
{
    Routine::CoHandle handle = routine.Release();
    if (!handle)
        return;
    slots.push_back({&owner, &method, handle});
    ++owner.routine_count;
    Resume(slots.size() - 1, now, frame);
}

void RoutineRunner::Kill(Slot& s)
{
    if (s.running) {
        s.stop = true; // freed when it next suspends
        return;
    }
    if (s.handle) {
        s.handle.destroy();
        s.handle = {};
        --s.owner->routine_count;
    }
    s.owner = nullptr;
    has_dead = true;
}

void RoutineRunner::Resume(size_t index, double now, uint64_t frame)
{
    ++busy;
    Routine::CoHandle handle = slots[index].handle;
    auto& promise = handle.promise();
    promise.now = now;
    promise.frame = frame;
    slots[index].running = true;
    handle.resume();
    Slot& s = slots[index]; // the list may have grown while it ran
    s.running = false;
    if (promise.error) {
        Component& owner = *s.owner;
        const std::string& name = s.method->name;
        RunGuarded(owner, name, [&] { std::rethrow_exception(promise.error); });
        s.stop = true;
    }
    if (handle.done() || s.stop)
        Kill(slots[index]);
    --busy;
    Sweep();
}

void RoutineRunner::Stop(Component& owner, std::string_view method)
{
    if (owner.routine_count == 0)
        return;
    for (Slot& s : slots)
        if (s.owner == &owner && s.handle && s.method->name == method)
            Kill(s);
    Sweep();
}

void RoutineRunner::StopAll(Component& owner)
{
    if (owner.routine_count == 0)
        return;
    for (Slot& s : slots)
        if (s.owner == &owner && s.handle)
            Kill(s);
    Sweep();
}

bool RoutineRunner::IsRunning(const Component& owner, std::string_view method) const
{
    return std::any_of(slots.begin(), slots.end(), [&](const Slot& s) {
        return s.owner == &owner && s.handle && !s.stop && s.method->name == method;
    });
}

size_t RoutineRunner::RunningCount() const
{
    return std::count_if(slots.begin(), slots.end(), [](const Slot& s) { return s.handle && !s.stop; });
}

void RoutineRunner::ResumeDue(double now, uint64_t frame)
{
    ++busy;
    const size_t count = slots.size();
    for (size_t i = 0; i < count; ++i) {
        Slot& s = slots[i];
        if (!s.handle || s.stop)
            continue;
        auto& promise = s.handle.promise();
        if (promise.waited_from >= frame)
            continue;
        bool due = true;
        if (promise.wait == Routine::Wait::Seconds) {
            due = now + kTimeEpsilon >= promise.wake_time;
        } else if (promise.wait == Routine::Wait::Until) {
            bool failed = true;
            due = false;
            Component& owner = *s.owner;
            RunGuarded(owner, s.method->name, [&] {
                due = promise.until();
                failed = false;
            });
            if (failed)
                Kill(slots[i]);
        }
        if (due)
            Resume(i, now, frame);
    }
    --busy;
    Sweep();
}

void RoutineRunner::Sweep()
{
    if (busy > 0 || !has_dead)
        return;
    std::erase_if(slots, [](const Slot& s) { return !s.handle; });
    has_dead = false;
}
