/*
 * Runs methods at game times from a heap of entries that point at slots. Schedule fills a slot and
 * pushes an entry. Cancelling frees the slot and raises its generation, which leaves the entry
 * behind for Dispatch to skip or DropStale to sweep out; the count in stale decides when a sweep
 * pays.
 */
#include "engine/core/Scheduler.h"

#include "engine/core/ClassInfo.h"
#include "engine/core/Guard.h"

#include <algorithm>

namespace {
// Two times this close count as the same tick: 60 frames of 1/60 s reach 1.0.
constexpr double kTimeEpsilon = 1e-9;
} // namespace

void Scheduler::Schedule(Component& target, const MethodInfo& method, double due, double period)
{
    const uint32_t index = slots.Take(target.invoke_slots);
    Slot& s = slots[index];
    s.target = &target;
    s.method = &method;
    s.first_due = due;
    s.period = period;
    s.ticks = 0;
    s.fired_in_pass = 0;
    Push({due, next_sequence++, index, s.generation});
}

void Scheduler::Push(Entry entry)
{
    heap.push_back(entry);
    std::push_heap(heap.begin(), heap.end(), Later{});
}

void Scheduler::Release(uint32_t index)
{
    Slot& s = slots[index];
    slots.Give(index, s.target->invoke_slots);
    s.target = nullptr;
    s.method = nullptr;
    ++s.generation;
    ++stale;
}

void Scheduler::Cancel(Component& target, std::string_view method)
{
    // Release reorders the target's own list, so the walk goes over a copy.
    const std::vector<uint32_t> own = target.invoke_slots;
    for (uint32_t index : own)
        if (slots[index].method->name == method)
            Release(index);
    DropStale();
}

void Scheduler::CancelAll(Component& target)
{
    while (!target.invoke_slots.empty())
        Release(target.invoke_slots.back());
    DropStale();
}

bool Scheduler::IsPending(const Component& target, std::string_view method) const
{
    return std::any_of(target.invoke_slots.begin(), target.invoke_slots.end(),
                       [&](uint32_t index) { return slots[index].method->name == method; });
}

// Cancelled entries stay in the heap until they surface; rebuild it when they
// outnumber the live ones, so schedule-and-cancel loops cannot grow it for ever.
void Scheduler::DropStale()
{
    if (stale < 64 || stale < heap.size() / 2)
        return;
    std::erase_if(heap, [this](const Entry& e) { return slots[e.slot].generation != e.generation; });
    std::make_heap(heap.begin(), heap.end(), Later{});
    stale = 0;
}

void Scheduler::Dispatch(double now)
{
    ++pass;
    const uint64_t first_new = next_sequence;
    deferred.clear();
    while (!heap.empty() && heap.front().due <= now + kTimeEpsilon) {
        std::pop_heap(heap.begin(), heap.end(), Later{});
        const Entry entry = heap.back();
        heap.pop_back();

        Slot& s = slots[entry.slot];
        if (s.generation != entry.generation) {
            // DropStale may have zeroed the count while a cancelled entry sat in deferred; the
            // test keeps it from wrapping below zero.
            if (stale > 0)
                --stale;
            continue;
        }
        if (entry.sequence >= first_new) {
            // Pushed back now, it would come up again in this same loop, which might then never
            // end.
            deferred.push_back(entry);
            continue;
        }

        Component& target = *s.target;
        const MethodInfo& method = *s.method;
        if (s.period > 0) {
            if (s.pass != pass) {
                s.pass = pass;
                s.fired_in_pass = 0;
            }
            ++s.ticks;
            // Worked out from the first due time, so rounding does not add up: first due 1, period
            // 0.5, after three calls gives 2.5.
            double next = s.first_due + static_cast<double>(s.ticks) * s.period;
            // With a period of 0.01 and a 5 s stall, 100 calls cover one second and the rest are
            // dropped.
            if (++s.fired_in_pass >= kMaxCatchUp && next <= now + kTimeEpsilon) {
                // A stall: drop the ticks it missed and go on from now.
                s.first_due = now + s.period;
                s.ticks = 0;
                next = s.first_due;
            }
            // Keeps its old sequence, since a new one would defer it and stop the catching up.
            Push({next, entry.sequence, entry.slot, entry.generation});
        } else {
            // Freed before the call, so the method can schedule itself again and IsPending no
            // longer counts this one.
            Release(entry.slot);
            --stale; // released by firing, not by cancelling: no entry of it is left
        }
        RunGuarded(target, method.name, [&] { target.Call(method); });
    }
    for (const Entry& e : deferred)
        Push(e);
    DropStale();
}
