#pragma once
#include "engine/EngineRegistration.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/reflect/Binder.h"

#include <cmath>
#include <string>

// A headless engine run for one test: a fresh engine (and fresh process-wide
// state), a fixed frame, and the log captured instead of printed.
struct TestScene
{
    static constexpr float kFrame = 1.0f / 60.0f;

    struct Registered
    {
        Registered() { RegisterEngine(); }
    };

    Registered registered; // before the engine resets each room's process-wide state
    LogCapture log;        // outlives the engine, so OnDestroy lines are caught too
    Engine engine;

    ::Scene& Scene() { return engine.Scene(); }
    GameObject& Object(std::string name) { return engine.Scene().CreateObject(std::move(name)); }

    template <class T> T& Add(std::string name = "Probe")
    {
        return Object(std::move(name)).AddComponent<T>();
    }

    void Step(float seconds = kFrame) { engine.RunFrame(seconds); }

    // Whole frames of `frame` until `seconds` of game time have passed.
    void Run(float seconds, float frame = kFrame)
    {
        const long frames = std::lround(seconds / frame);
        for (long i = 0; i < frames; ++i)
            engine.RunFrame(frame);
    }
};
