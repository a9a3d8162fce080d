/*
 * Runs a phase round the period on game time and switches the lamp only when its state has to
 * change.
 */
#include "engine/render/Flasher.h"

#include "engine/core/Time.h"
#include "engine/reflect/Binder.h"

#include <algorithm>
#include <cmath>

void Flasher::Bind(Binder<Flasher>& b)
{
    b.Field("lamp", &Flasher::lamp)
        .Field("period", &Flasher::period)
        .Field("lit_fraction", &Flasher::lit_fraction);
}

void Flasher::Update()
{
    // A period of 0 would make fmod return NaN, which the phase would then keep.
    const float length = std::max(period, 1e-3f);
    // The remainder is carried over: with period 0.8, 0.7 + 0.3 becomes 0.2.
    phase = std::fmod(phase + Time::DeltaTime(), length);
    const bool lit = phase < length * lit_fraction;
    if (GameObject* light = lamp.Get(); light && light->ActiveSelf() != lit)
        light->SetActive(lit);
}
