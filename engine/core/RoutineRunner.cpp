/*
 * Runs each routine in a slot that records its handle, owner, method and current wait. Start
 * resumes a routine at once, and ResumeDue later resumes those whose wait is over. After each
 * resume the slot either takes the new wait from the promise or is freed, because the routine
 * finished, failed or was stopped.
 */
#include "engine/core/RoutineRunner.h"

#include "engine/core/Guard.h"

namespace {
constexpr double kTimeEpsilon = 1e-9;
} // namespace

RoutineRunner::~RoutineRunner()
{
    slots.ForEach([](const Slot& s) {
        if (s.handle)
            s.handle.destroy();
    });
}

void RoutineRunner::Start(Component& owner, const MethodInfo& method, Routine routine, double now,
                          uint64_t frame)
{
    Routine::CoHandle handle = routine.Release();
    if (!handle)
        return;
    const uint32_t index = slots.Take(owner.routine_slots);
    Slot& s = slots[index];
    s.handle = handle;
    s.owner = &owner;
    s.method = &method;
    Resume(index, now, frame);
}

inline void RoutineRunner::Resume(uint32_t index, double now, uint64_t frame)
{
    // Copied, because the routine may start others and so move the slots.
    const Routine::CoHandle handle = slots[index].handle;
    slots[index].running = true;
    bool failed = false;
    try {
        handle.resume();
    } catch (const std::exception& e) {
        Failed(index, e);
        failed = true;
    }
    Slot& s = slots[index]; // the list may have grown while it ran
    s.running = false;
    if (failed || s.stop || handle.done()) {
        Free(index);
        return;
    }
    // It suspended just now, in this frame.
    const auto& promise = handle.promise();
    s.wait = promise.wait;
    // A 2 second wait begun at time 10 wakes at 12.
    if (s.wait == Routine::Wait::Seconds)
        s.wake_time = now + promise.seconds;
    s.waited_from = frame;
}

void RoutineRunner::Failed(uint32_t index, const std::exception& error)
{
    LogFailure(*slots[index].owner, slots[index].method->name, error);
}

void RoutineRunner::Kill(uint32_t index)
{
    // A coroutine must not be destroyed while it executes, as when a routine stops itself; Resume
    // frees it afterwards.
    if (slots[index].running)
        slots[index].stop = true; // freed when it next suspends
    else
        Free(index);
}

void RoutineRunner::Free(uint32_t index)
{
    Slot& s = slots[index];
    // Needs the owner, so it comes before the slot is cleared. The frame goes last: destroying it
    // runs the destructors of the routine's locals, which then find the slot already empty.
    slots.Give(index, s.owner->routine_slots);
    const Routine::CoHandle handle = s.handle;
    s = Slot{};
    handle.destroy();
}

void RoutineRunner::Stop(Component& owner, std::string_view method)
{
    // A copy, since Kill can change the owner's list during the loop.
    const std::vector<uint32_t> own = owner.routine_slots;
    for (uint32_t index : own)
        if (slots[index].method->name == method)
            Kill(index);
}

void RoutineRunner::StopAll(Component& owner)
{
    const std::vector<uint32_t> own = owner.routine_slots;
    for (uint32_t index : own)
        Kill(index);
}

bool RoutineRunner::IsRunning(const Component& owner, std::string_view method) const
{
    for (uint32_t index : owner.routine_slots)
        if (!slots[index].stop && slots[index].method->name == method)
            return true;
    return false;
}

bool RoutineRunner::ConditionHolds(uint32_t index)
{
    bool holds = false;
    // RunGuarded swallows the exception, so only a completed call clears this. A condition that
    // throws ends its routine.
    bool failed = true;
    Slot& s = slots[index];
    RunGuarded(*s.owner, s.method->name, [&] {
        holds = (*s.handle.promise().until)();
        failed = false;
    });
    if (failed)
        Kill(index);
    return holds;
}

void RoutineRunner::ResumeDue(double now, uint64_t frame)
{
    // Slots added during the pass lie beyond this count; a routine started in a reused slot is
    // skipped because its wait began in this frame.
    const uint32_t count = slots.Count();
    for (uint32_t i = 0; i < count; ++i) {
        const Slot& s = slots[i];
        if (!s.handle || s.running || s.waited_from >= frame)
            continue;
        bool due = true;
        if (s.wait == Routine::Wait::Seconds)
            due = now + kTimeEpsilon >= s.wake_time;
        else if (s.wait == Routine::Wait::Until)
            due = ConditionHolds(i);
        if (due)
            Resume(i, now, frame);
    }
}
