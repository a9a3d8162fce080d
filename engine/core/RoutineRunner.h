#pragma once
#include "engine/core/Routine.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

class Component;
struct MethodInfo;

// Owns every running routine of the run and resumes them once per frame.
//
// Design: one flat list of slots, walked by index with the count taken first, so
// routines started during the walk wait for the next frame and a slot is never
// held across a resume (the list may grow under it). A routine cannot be freed
// while its own body runs: stopping it then only marks it, and it is freed as soon
// as it suspends. Dead slots are swept after each frame's walk.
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
    size_t RunningCount() const;

private:
    struct Slot
    {
        Component* owner = nullptr;
        const MethodInfo* method = nullptr;
        Routine::CoHandle handle;
        bool running = false;
        bool stop = false;
    };

    void Resume(size_t index, double now, uint64_t frame);
    void Kill(Slot& slot);
    void Sweep();

    std::vector<Slot> slots;
    int busy = 0; // walks and resumes in progress: no sweeping under them
    bool has_dead = false;
};
