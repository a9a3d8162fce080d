#pragma once
#include "engine/core/Routine.h"
#include "engine/core/SlotList.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>
#include <vector>

class Component;
struct MethodInfo;

// Owns every running routine of the run and resumes them once per frame.
//
// Design: routines live in slots that keep their index for life, freed ones
// reused. Each component keeps the indices of its own slots, so stopping a
// component's routines is O(its routines), whatever else runs. A slot copies its routine's wait after
// every resume, so the walk decides what is due without touching coroutine
// frames. The walk goes by index with the count taken first and holds no slot
// across a resume (the list may grow under it); a routine started during the walk
// has waited in this frame and is skipped. A routine cannot be freed while its own
// body runs: stopping it then only marks it, and it is freed when it suspends.
class RoutineRunner
{
public:
    RoutineRunner() = default;
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;
    ~RoutineRunner();

    // Runs the routine's first part now; keeps it if it waits.
    void Start(Component& owner, const MethodInfo& method, Routine routine, double now, uint64_t frame);
    void Stop(Component& owner, std::string_view method);
    void StopAll(Component& owner);
    bool IsRunning(const Component& owner, std::string_view method) const;
    void ResumeDue(double now, uint64_t frame);
    size_t RunningCount() const { return slots.LiveCount(); }

private:
    struct Slot
    {
        Routine::CoHandle handle; // empty: the slot is free
        Routine::Wait wait = Routine::Wait::NextFrame;
        bool running = false;
        bool stop = false;
        uint32_t owner_index = 0; // position in the owner's list of slots
        uint64_t waited_from = 0;
        double wake_time = 0;
        Component* owner = nullptr; // its routines are stopped before it is destroyed
        const MethodInfo* method = nullptr;
    };

    void Resume(uint32_t index, double now, uint64_t frame);
    [[gnu::cold, gnu::noinline]] void Failed(uint32_t index, const std::exception& error);
    bool ConditionHolds(uint32_t index);
    void Kill(uint32_t index);
    void Free(uint32_t index);

    SlotList<Slot> slots;
};
