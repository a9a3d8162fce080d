/*
 * Eases the object's x angle toward the slider's value every frame, and leaves the object alone
 * when there is no slider.
 */
#include "game/world/LoaderBarRotation.h"

#include "engine/reflect/Binder.h"
#include "engine/ui/Slider.h"
#include "game/SceneChecks.h"

void LoaderBarRotation::Bind(Binder<LoaderBarRotation>& b)
{
    b.Field("loader_truck_bar_slider", &LoaderBarRotation::loader_truck_bar_slider);
}

void LoaderBarRotation::CheckScene(const LoaderBarRotation& self, SceneProblems& problems)
{
    SceneFields(self, problems).Object("loader_truck_bar_slider");
}

void LoaderBarRotation::Update()
{
    const Slider* slider = loader_truck_bar_slider.Get();
    if (!slider)
        return;
    Transform& t = Owner().Transform();
    const float x = t.LocalEulerAngles().x;
    // From 10 toward 30 the angle goes to 11, then 11.95, slowing as it nears. Turns about y and z
    // are reset to 0.
    t.SetLocalEulerAngles({x + (slider->Value() - x) * kClosing, 0, 0});
}
