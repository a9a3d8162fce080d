#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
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
    enum class Wait
    {
        NextFrame,
        Seconds,
        Until
    };

    struct promise_type
    {
        Wait wait = Wait::NextFrame;
        double wake_time = 0;
        std::function<bool()> until;
        double now = 0;     // game time of the current resume, set by the runner
        uint64_t frame = 0; // frame of the current resume, set by the runner
        uint64_t waited_from = 0; // frame it suspended in: every wait lasts into a later frame
        std::exception_ptr error;

        Routine get_return_object() { return Routine(CoHandle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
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
        auto& p = h.promise();
        p.wait = Routine::Wait::Seconds;
        p.wake_time = p.now + seconds;
        p.waited_from = p.frame;
    }
    void await_resume() const noexcept {}
};

struct NextFrame
{
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoHandle h) const noexcept
    {
        h.promise().wait = Routine::Wait::NextFrame;
        h.promise().waited_from = h.promise().frame;
    }
    void await_resume() const noexcept {}
};

// Goes on as soon as the condition holds; checked once per frame.
struct WaitUntil
{
    explicit WaitUntil(std::function<bool()> condition) : condition(std::move(condition)) {}
    std::function<bool()> condition;

    bool await_ready() const { return condition(); }
    void await_suspend(Routine::CoHandle h)
    {
        auto& p = h.promise();
        p.wait = Routine::Wait::Until;
        p.until = std::move(condition);
        p.waited_from = p.frame;
    }
    void await_resume() const noexcept {}
};
