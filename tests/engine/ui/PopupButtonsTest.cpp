/*
 * Checks the pulsing of PopupButtons by reading the scale of the button it sits on. Each test
 * builds a Pulse, whose component starts switched off, then switches it on and runs frames.
 * Switching it off must restore the normal size.
 */
#include "engine/ui/PopupButtons.h"
#include "engine/core/Time.h"
#include "engine/reflect/Binder.h"
#include "engine/ui/UiComponents.h"
#include "tests/support/TestScene.h"

#include <gtest/gtest.h>

namespace {
struct Pulse
{
    TestScene t;
    GameObject& button = t.Object("Step0");
    PopupButtons* pulse = nullptr;
    Pulse()
    {
        RegisterUiComponents();
        Engine::HookHold hold;
        pulse = &button.AddComponent<PopupButtons>();
        // Switched off within the hold, so each test decides when the pulse begins.
        pulse->SetEnabled(false);
    }
    float Scale() const { return button.Transform().LocalScale().x; }
};
} // namespace

TEST(PopupButtons, GrowsPastOnePointOneThenShrinksBelowPointEightFiveForAsLongAsItIsOn)
{
    Pulse p;
    p.pulse->SetEnabled(true);
    float highest = 1, lowest = 1;
    std::vector<char> phases; // 'g' growing, 's' shrinking, at each change of direction
    float last = p.Scale();
    for (int frame = 0; frame < 60 * 6; ++frame) {
        p.t.Step();
        const float now = p.Scale();
        // A frame without change counts as neither phase, so only real turns are recorded.
        const char phase = now > last ? 'g' : now < last ? 's' : 0;
        if (phase && (phases.empty() || phases.back() != phase))
            phases.push_back(phase);
        highest = std::max(highest, now), lowest = std::min(lowest, now), last = now;
    }
    EXPECT_GT(highest, 1.1f);
    EXPECT_LT(highest, 1.15f);
    EXPECT_LT(lowest, 0.85f);
    EXPECT_GT(lowest, 0.8f);
    // Growing, shrinking and growing again: the pulse repeats.
    ASSERT_GE(phases.size(), 3u);
    EXPECT_EQ(phases[0], 'g') << "it starts by growing";
}

TEST(PopupButtons, SwitchedOffItIsBackAtNormalSizeAndStaysThere)
{
    Pulse p;
    p.pulse->SetEnabled(true);
    p.t.Run(0.7f);
    ASSERT_NE(p.Scale(), 1);
    p.pulse->SetEnabled(false);
    // Read without a step in between, so switching off must itself restore the scale.
    EXPECT_EQ(p.button.Transform().LocalScale(), glm::vec3(1));
    p.t.Run(2);
    EXPECT_EQ(p.button.Transform().LocalScale(), glm::vec3(1)) << "no step runs after that";
    p.pulse->SetEnabled(true);
    p.t.Run(0.3f);
    EXPECT_GT(p.Scale(), 1) << "on again, it grows from 1";
}

TEST(PopupButtons, StandsStillWhileTheGameIsPaused)
{
    Pulse p;
    p.pulse->SetEnabled(true);
    p.t.Run(0.5f);
    const float scale = p.Scale();
    Time::SetTimeScale(0);
    p.t.Run(2);
    EXPECT_EQ(p.Scale(), scale);
    Time::SetTimeScale(1);
}
