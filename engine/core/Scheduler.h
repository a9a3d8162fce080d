#pragma once
#include "engine/core/SlotList.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

class Component;
struct MethodInfo;

// Calls by method name, due at a game time.
//
// Design: pending calls live in slots; a binary heap orders (due time, sequence)
// and refers to slots by index and generation, so a cancelled call is simply
// skipped when it comes to the top. Each component keeps the indices of its own
// slots, so releasing one is O(1) and cancelling by name is O(calls of that
// component).
//
// Dispatch runs every call due by `now`, earliest first, ties in the order they
// were scheduled. A repeating call catches up: it runs as often as its period fits
// into the frame, up to kMaxCatchUp times, after which the missed ticks are
// dropped so a long stall cannot snowball. Calls scheduled while dispatching wait
// for the next frame, so a call that reschedules itself with no delay cannot spin.
// A call that cancels, schedules or destroys anything during dispatch is safe:
// nothing is held across a call but slot indices, re-read after it.
class Scheduler
{
public:
    static constexpr int kMaxCatchUp = 100;

    void Schedule(Component& target, const MethodInfo& method, double due, double period);
    void Cancel(Component& target, std::string_view method);
    void CancelAll(Component& target);
    bool IsPending(const Component& target, std::string_view method) const;
    void Dispatch(double now);
    size_t PendingCount() const { return slots.LiveCount(); }

private:
    struct Slot
    {
        Component* target = nullptr; // its calls are cancelled before it is destroyed
        const MethodInfo* method = nullptr;
        double first_due = 0;
        double period = 0;  // 0: once
        uint64_t ticks = 0; // repeats fired so far
        uint32_t generation = 0;
        uint32_t owner_index = 0; // position in the target's list of slots
        uint64_t pass = 0;        // last dispatch pass that fired it
        int fired_in_pass = 0;
    };
    struct Entry
    {
        double due;
        uint64_t sequence;
        uint32_t slot;
        uint32_t generation;
    };
    struct Later
    {
        bool operator()(const Entry& a, const Entry& b) const
        {
            return a.due != b.due ? a.due > b.due : a.sequence > b.sequence;
        }
    };

    void Release(uint32_t slot);
    void Push(Entry entry);
    void DropStale();

    SlotList<Slot> slots;
    std::vector<Entry> heap;
    std::vector<Entry> deferred;
    uint64_t next_sequence = 0;
    uint64_t pass = 0;
    size_t stale = 0; // heap entries whose slot was cancelled or reused
};
