/*
 * Gathers the registration calls of the animation, audio, physics, render, UI, device and service
 * parts behind a single function. The calls run in the order written, inside the initialiser of a
 * local static.
 */
#include "engine/EngineRegistration.h"

#include "engine/anim/AnimComponents.h"
#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"
#include "engine/device/Device.h"
#include "engine/device/Screen.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderComponents.h"
#include "engine/services/AdService.h"
#include "engine/services/HostActivity.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiFocus.h"
#include "engine/ui/UiPointer.h"

void RegisterEngine()
{
    // The language runs a local static's initialiser once, even when threads race to it, so later
    // calls skip the lambda. The bool exists only to give that initialiser something to set.
    static const bool registered = [] {
        RegisterAnimComponents();
        RegisterAudioComponents();
        RegisterPhysicsComponents();
        PhysicsWorld::Register();
        RegisterRenderComponents();
        RegisterUiComponents();
        Screen::Register();
        UiPointer::Register();
        UiFocus::Register();
        Mixer::Register();
        AudioSource::Register();
        AudioListener::Register();
        Device::Register();
        AdService::Register();
        HostActivity::Register();
        return true;
    }();
    (void)registered;
}
