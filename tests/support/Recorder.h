#pragma once
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Binder.h"

#include <functional>
#include <string>
#include <vector>

// Writes every hook it gets into a shared journal as "label:Hook", and runs an
// optional action from a hook, so tests can change the world mid-frame.
class Recorder : public Component
{
public:
    static void Bind(Binder<Recorder>& b)
    {
        b.Field("label", &Recorder::label);
        b.Method("Tick", &Recorder::Tick);
    }

    std::vector<std::string>* journal = nullptr;
    std::string label = "r";
    std::function<void(Recorder&)> on_update;
    std::function<void(Recorder&)> on_destroy;
    int updates = 0;
    int ticks = 0;

    void Tick()
    {
        ++ticks;
        Note("Tick");
    }

    void Note(const std::string& what)
    {
        if (journal)
            journal->push_back(label + ":" + what);
    }

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override
    {
        ++updates;
        Note("Update");
        if (on_update)
            on_update(*this);
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override
    {
        Note("OnDestroy");
        if (on_destroy)
            on_destroy(*this);
    }
};

// Attaches a recorder to `object` that writes to `journal`.
inline Recorder& Record(GameObject& object, std::vector<std::string>& journal, std::string label)
{
    // Hooks that run inside AddComponent must already see the journal: add the
    // recorder to a held scene so Awake waits until it is wired.
    Engine::HookHold hold;
    Recorder& r = object.AddComponent<Recorder>();
    r.journal = &journal;
    r.label = std::move(label);
    return r;
}
