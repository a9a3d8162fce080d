// Reads one input as a sound's WAV file, for its length and for the samples the
// mixer plays: a length and no more samples than the file holds, or an
// EngineError saying it is not a WAV the game plays; never a crash or a hang.
#include "engine/audio/AudioClip.h"
#include "engine/core/EngineError.h"
#include "fuzz/FuzzFolder.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const FuzzFolder folder("wav");
    folder.Write("sound.wav", std::string_view(reinterpret_cast<const char*>(data), size));
    try {
        const double seconds = AudioClip::WavLength(folder.path / "sound.wav");
        if (!(seconds >= 0) || !std::isfinite(seconds))
            std::abort();
        const AudioClip::Samples samples = AudioClip::ReadSamples(folder.path / "sound.wav");
        if (samples.data.size() * 2 > size || samples.data.size() % static_cast<size_t>(samples.channels))
            std::abort();
    } catch (const EngineError&) {
    }
    return 0;
}
