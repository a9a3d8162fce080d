#pragma once
#include "engine/core/GameObject.h"

// Makes its object pulse, growing and shrinking by turns, for as long as it is
// enabled; disabled, the object is back at its normal size.
class PopupButtons final : public Component
{
public:
    static void Bind(Binder<PopupButtons>& b);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static constexpr float kStepWait = 0.05f;
    static constexpr float kGrown = 1.15f, kGrowUntil = 1.1f;
    static constexpr float kShrunk = 0.8f, kShrinkUntil = 0.85f;
    static constexpr float kRate = 5; // of the way a second

    Routine StartAnimate();  // growing
    Routine StartAnimate2(); // shrinking
    // One step toward `target`; returns the new x scale.
    float StepToward(float target);
};
