#pragma once
#include <algorithm>
#include <chrono>

// Holds the window's loop to at most `fps` frames a second (0: no limit). Each
// frame is due one period after the last one was due, so a sleep that wakes a
// little late costs nothing; a frame that comes later than that starts the count
// again from when it came, rather than hurrying the next ones to catch up.
class FramePacer
{
public:
    using Clock = std::chrono::steady_clock;

    explicit FramePacer(int fps)
        : period(fps > 0 ? std::chrono::round<Clock::duration>(std::chrono::duration<double>(1.0 / fps))
                         : Clock::duration::zero())
    {
    }

    // When the next frame may start, the last one having ended at `now`.
    Clock::time_point Next(Clock::time_point now)
    {
        due = std::max(due + period, now);
        return due;
    }

private:
    Clock::duration period;
    Clock::time_point due{}; // when the last frame was due to start
};
