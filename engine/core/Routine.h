#pragma once
#include "engine/core/RoutineFrames.h"

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

// Timed routines: C++20 coroutines that a component starts by method name.
//
//     Routine Task::SuckTask()
//     {
//         co_await Seconds(2);      // game time: stands still while paused
//         ...
//     }
//
// A Routine is created suspended; the component's StartRoutine hands it to the
// engine, which runs it at once up to its first wait, then resumes it once per
// frame, after the scheduled calls, when its wait is over; a wait always lasts
// into a later frame. Seconds count scaled game time; NextFrame and WaitUntil are
// checked every frame, paused or not.
class Routine
{
public:
    enum class Wait : uint8_t
    {
        NextFrame,
        Seconds,
        Until
    };

    // Kept small: the runner walks thousands of these a frame. The runner knows
    // the time and frame of each resume, so a wait records only what it is.
    struct promise_type
    {
        Wait wait = Wait::NextFrame;
        float seconds = 0;                            // a Seconds wait's length
        const std::function<bool()>* until = nullptr; // lives in the suspended WaitUntil

        static void* operator new(std::size_t size) { return AllocateRoutineFrame(size); }
        static void operator delete(void* frame, std::size_t size) { FreeRoutineFrame(frame, size); }

        Routine get_return_object() { return Routine(CoHandle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        // Out to the resume, where the runner logs it; the routine is then over.
        void unhandled_exception() { throw; }
    };
    using CoHandle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Routine& operator=(Routine&& other) noexcept
    {
        if (this != &other) {
            if (handle)
                handle.destroy();
            handle = std::exchange(other.handle, {});
        }
        return *this;
    }
    ~Routine()
    {
        if (handle)
            handle.destroy();
    }

    explicit operator bool() const { return static_cast<bool>(handle); }
    CoHandle Release() { return std::exchange(handle, {}); }

private:
    explicit Routine(CoHandle handle) : handle(handle) {}
    CoHandle handle;
};

struct Seconds
{
    explicit Seconds(float seconds) : seconds(seconds) {}
    float seconds;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoHandle h) const noexcept
    {
        h.promise().wait = Routine::Wait::Seconds;
        h.promise().seconds = seconds;
    }
    void await_resume() const noexcept {}
};

struct NextFrame
{
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoHandle h) const noexcept { h.promise().wait = Routine::Wait::NextFrame; }
    void await_resume() const noexcept {}
};

// Goes on as soon as the condition holds; checked once per frame.
struct WaitUntil
{
    explicit WaitUntil(std::function<bool()> condition) : condition(std::move(condition)) {}
    std::function<bool()> condition;

    bool await_ready() const { return condition(); }
    void await_suspend(Routine::CoHandle h) const noexcept
    {
        h.promise().wait = Routine::Wait::Until;
        h.promise().until = &condition;
    }
    void await_resume() const noexcept {}
};
