#pragma once
#include "engine/core/GameObject.h"

#include <memory>

class LineRenderer;
class TaskHandling;
class Template;

// The trigger on the drill: while it touches a repair patch it draws a skid
// trail on the road, a point every tenth of a second; not while the level's task
// is held or over.
class DrillProcess final : public Component
{
public:
    static void Bind(Binder<DrillProcess>& b);

protected:
    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    static constexpr float kStep = 0.1f;

    void SkidGenerate();
    bool Halted() const;

    // Scene data.
    std::shared_ptr<Template> skid_template; // a line renderer, its points in its own space

    Handle<GameObject> skid; // the latest copy, named "Skid(Clone)"
    Handle<LineRenderer> line_renderer;
    Handle<TaskHandling> task_handling;
    int index = 0;
};
