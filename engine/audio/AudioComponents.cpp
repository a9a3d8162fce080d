/*
 * Registers the two audio component classes and a loader that turns an asset name into an
 * AudioClip, with its length read from the WAV header.
 */
#include "engine/audio/AudioComponents.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/io/AssetRegistry.h"
#include "engine/reflect/Binder.h"

void RegisterAudioComponents()
{
    (void)ClassOf<AudioSource>();
    (void)ClassOf<AudioListener>();
    AssetRegistry::RegisterLoader("AudioClip", [](AssetRegistry& registry, const std::string& name) {
        const std::filesystem::path file = registry.FileOf("AudioClip", "audio", name, ".wav");
        // WavLength throws on a file it can't play, so no clip is made from one.
        return std::shared_ptr<Asset>(std::make_shared<AudioClip>(name, file, AudioClip::WavLength(file)));
    });
}
