#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Slots that keep their index for life, with freed ones reused; the scheduler's
// pending calls and the runner's routines live in these. Each slot records its
// place in its owner's list of indices (`owner_index`), so an owner drops one in
// O(1) by moving its last index into the gap.
template <class Slot> class SlotList
{
public:
    Slot& operator[](uint32_t index) { return slots[index]; }
    const Slot& operator[](uint32_t index) const { return slots[index]; }
    uint32_t Count() const { return static_cast<uint32_t>(slots.size()); } // free ones too
    std::size_t LiveCount() const { return slots.size() - free_slots.size(); }

    // A free slot for `owner_list`'s owner, entered at the end of that list.
    uint32_t Take(std::vector<uint32_t>& owner_list)
    {
        uint32_t index;
        if (!free_slots.empty()) {
            index = free_slots.back();
            free_slots.pop_back();
        } else {
            index = static_cast<uint32_t>(slots.size());
            slots.emplace_back();
        }
        slots[index].owner_index = static_cast<uint32_t>(owner_list.size());
        owner_list.push_back(index);
        return index;
    }

    // Out of its owner's list and free for reuse; the slot's contents are the
    // caller's to clear.
    void Give(uint32_t index, std::vector<uint32_t>& owner_list)
    {
        const uint32_t moved = owner_list.back();
        owner_list[slots[index].owner_index] = moved;
        slots[moved].owner_index = slots[index].owner_index;
        owner_list.pop_back();
        free_slots.push_back(index);
    }

    template <class Visit> void ForEach(Visit&& visit) const
    {
        for (const Slot& s : slots)
            visit(s);
    }

private:
    std::vector<Slot> slots;
    std::vector<uint32_t> free_slots;
};
