#pragma once

// Where the level stands, for every room to read: whether its countdown runs,
// whether it is over, whether it waits on the answer to a video offer. Each has
// one writer, named here as a friend: the countdown (TimeSystem) its running,
// the level controller (GameManager) the other two. A new level's writers set
// them afresh as its scene is made.
class LevelStatus
{
public:
    static bool ClockRunning() { return clock_running; }
    // GameEnd has run as failed or complete.
    static bool Over() { return over; }
    // The rewarded-video offer is up, unanswered.
    static bool OfferOpen() { return offer_open; }
    // The task and its tools must not move on.
    static bool Halted() { return over || offer_open; }

    // Their reset between runs; once a process.
    static void Register();

private:
    friend class TimeSystem;
    friend class GameManager;

    static bool clock_running;
    static bool over;
    static bool offer_open;
};
