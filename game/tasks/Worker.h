#pragma once
#include "engine/core/GameObject.h"

// One of the two triggers on the worker's way: "Task" at the work spot turns the
// figure to the work when it arrives; "Reset" takes it out of the scene when it
// is back. A trigger by any other name does nothing.
class Worker final : public Component
{
public:
    static void Bind(Binder<Worker>& b);

    // The figure has reached a "Task" trigger and no "Reset" trigger has taken it away yet.
    static bool check;
    static void Register();

protected:
    void Start() override;
    void OnTriggerEnter(Collider& other) override;

private:
    void setRotations();

    Handle<GameObject> person;
};
