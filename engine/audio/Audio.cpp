/*
 * Turns what audio sources ask for into numbered voices on one process-wide mixer. A source takes
 * a fresh voice for each sound, works out from the clip's length when it will end, and tells the
 * mixer to start, change or stop that voice. Nothing comes back from the mixer, so whether
 * something is playing is judged by the run clock alone. The mixer is a recording one until
 * Mixer::Use puts in another, and its events fill the "audio" section of the state dump. Clip
 * lengths are read from the WAV headers when the asset loader makes a clip.
 */
#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"

#include "engine/core/Engine.h"
#include "engine/core/EngineError.h"
#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/io/StateDump.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <limits>

namespace {

// Made on the first call, so it is ready whatever order static initialisers run in. It comes back
// by reference so that Use and the reset can swap the mixer, and both leave a mixer in it.
std::unique_ptr<Mixer>& CurrentMixer()
{
    static std::unique_ptr<Mixer> mixer = std::make_unique<RecordingMixer>();
    return mixer;
}

int& VoiceCounter()
{
    // Starts at 1 because a source uses voice 0 to mean that its clip is not playing.
    static int next = 1;
    return next;
}

// Each engine run records afresh, unless a front end put its own mixer in.
const bool kResets = (StaticState::Register([] {
                          if (dynamic_cast<RecordingMixer*>(CurrentMixer().get()))
                              CurrentMixer() = std::make_unique<RecordingMixer>();
                          // Numbering restarts along with the event list, so a run's records do
                          // not depend on how many sounds earlier runs played.
                          VoiceCounter() = 1;
                      }),
                      true);

const bool kDumped = (StateDump::AddSection("audio",
                                            [] {
                                                // Looked up when the dump is made, so a mixer
                                                // swapped in later is the one asked. One that does
                                                // not record gives a JSON null.
                                                auto* recording = dynamic_cast<RecordingMixer*>(CurrentMixer().get());
                                                return recording ? recording->Dump() : nlohmann::json();
                                            }),
                      true);

// With no engine the clock stands at 0, so a clip of any length then never reaches its end.
double RunTime() { return Engine::Exists() ? Engine::Current().Clock().unscaled_time : 0.0; }

// Puts the bytes together lowest first, whatever the byte order of the machine: 44 AC 00 00 gives
// 0xAC44, or 44100. The top byte is made unsigned before the shift, since 0x80 << 24 does not fit
// a signed int.
uint32_t Le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t Le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

} // namespace

Mixer& Mixer::Current() { return *CurrentMixer(); }

// Null brings back a new recording mixer. The mixer replaced is destroyed here, so a reference
// kept from Current() must not be used afterwards.
void Mixer::Use(std::unique_ptr<Mixer> mixer) { CurrentMixer() = mixer ? std::move(mixer) : std::make_unique<RecordingMixer>(); }

void RecordingMixer::Play(int voice, const AudioClip& clip, float volume, bool loop)
{
    events.push_back({RunTime(), loop ? "loop" : "play", voice, clip.Name(), volume});
}

void RecordingMixer::SetVolume(int voice, float volume)
{
    // The call gives only a number, so the clip's name is taken from the voice's latest event.
    // Volume events carry the name on, so a later stop finds it too; a voice with no events gets
    // an empty name.
    const auto playing = std::find_if(events.rbegin(), events.rend(), [&](const Event& e) { return e.voice == voice; });
    events.push_back({RunTime(), "volume", voice, playing == events.rend() ? "" : playing->clip, volume});
}

void RecordingMixer::Stop(int voice)
{
    const auto playing = std::find_if(events.rbegin(), events.rend(), [&](const Event& e) { return e.voice == voice; });
    events.push_back({RunTime(), "stop", voice, playing == events.rend() ? "" : playing->clip, 0});
}

void RecordingMixer::PauseAll(bool paused) { events.push_back({RunTime(), paused ? "pause all" : "resume all", 0, "", 0}); }

nlohmann::json RecordingMixer::Dump() const
{
    // Made an array from the start, so a run without sounds dumps as [] and not as null.
    nlohmann::json list = nlohmann::json::array();
    for (const Event& e : events)
        list.push_back({{"time", e.time}, {"event", e.what}, {"voice", e.voice}, {"clip", e.clip}, {"volume", e.volume}});
    return list;
}

double AudioClip::WavLength(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, 12> riff{};
    in.read(reinterpret_cast<char*>(riff.data()), riff.size());
    if (!in || std::string(riff.begin(), riff.begin() + 4) != "RIFF" || std::string(riff.begin() + 8, riff.end()) != "WAVE")
        throw EngineError(file.string() + " is not a WAV file");
    uint32_t rate = 0;
    uint16_t channels = 0, bits = 0, format = 0;
    // Chunks until "data"; "fmt " must come before it.
    for (int guard = 0; guard < 64; ++guard) {
        std::array<unsigned char, 8> head{};
        in.read(reinterpret_cast<char*>(head.data()), head.size());
        if (!in)
            break;
        const std::string id(head.begin(), head.begin() + 4);
        const uint32_t size = Le32(head.data() + 4);
        if (id == "fmt ") {
            std::array<unsigned char, 16> fmt{};
            // A "fmt " chunk under 16 bytes cannot hold the fields read below, so the search ends
            // in the error at the bottom.
            if (size < fmt.size())
                break;
            in.read(reinterpret_cast<char*>(fmt.data()), fmt.size());
            // Skips what is left of the chunk and the pad byte that follows an odd size: 18 skips
            // 2 more bytes, and 17 skips 1 and the pad.
            in.seekg(size - fmt.size() + (size & 1), std::ios::cur);
            format = Le16(fmt.data());
            channels = Le16(fmt.data() + 2);
            rate = Le32(fmt.data() + 4);
            bits = Le16(fmt.data() + 14);
        } else if (id == "data") {
            // Format 1 is PCM. The fields are still 0 if no "fmt " chunk has come, so sound data
            // ahead of it is refused here as well.
            if (format != 1 || bits != 16 || channels == 0 || channels > 2 || rate == 0)
                throw EngineError(file.string() + ": only 16-bit PCM WAV, mono or stereo, is played");
            // Bytes divided by bytes per second, at 2 bytes a sample: 176400 bytes at 44100 Hz in
            // stereo make 1 second.
            return static_cast<double>(size) / (static_cast<double>(rate) * channels * 2);
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
    throw EngineError(file.string() + ": a WAV file without its sound data");
}

void AudioSource::Bind(Binder<AudioSource>& b)
{
    b.Field("clip", &AudioSource::clip).Field("volume", &AudioSource::volume);
    b.Field("loop", &AudioSource::loop).Field("play_on_awake", &AudioSource::play_on_awake);
    b.Method("Play", &AudioSource::Play).Method("Stop", &AudioSource::Stop);
}

int AudioSource::NextVoice() { return VoiceCounter()++; }

double AudioSource::Now() const { return RunTime(); }

void AudioSource::Awake()
{
    applied_volume = volume;
    if (play_on_awake)
        Play();
}

void AudioSource::Play()
{
    if (voice)
        Mixer::Current().Stop(voice);
    // Cleared before the clip is checked, so a source whose clip was taken away ends up with no
    // voice.
    voice = 0;
    if (!clip)
        return; // a source with no clip plays nothing, as the game expects
    voice = NextVoice();
    // A looping voice ends at infinity, so only Stop, another Play or switching off ends it. The
    // flag is read here alone; changing it later does not affect a sound already started.
    clip_ends = loop ? std::numeric_limits<double>::infinity() : Now() + clip->Length();
    applied_volume = std::clamp(volume, 0.0f, 1.0f);
    Mixer::Current().Play(voice, *clip, applied_volume, loop);
}

void AudioSource::Stop()
{
    if (voice)
        Mixer::Current().Stop(voice);
    voice = 0;
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& one_shot, float volume_scale)
{
    if (!one_shot)
        return;
    const int v = NextVoice();
    one_shots.push_back({v, Now() + one_shot->Length()});
    // The volume of a one-shot is fixed at its start, as Update adjusts only the source's own
    // clip. A volume of 0.5 with a scale of 3 gives 1.5, which is cut to 1.
    Mixer::Current().Play(v, *one_shot, std::clamp(volume * volume_scale, 0.0f, 1.0f), false);
}

bool AudioSource::IsPlaying() const
{
    const double now = Now();
    if (voice && now < clip_ends)
        return true;
    return std::any_of(one_shots.begin(), one_shots.end(), [&](const OneShot& s) { return now < s.ends; });
}

void AudioSource::SetVolume(float value) { volume = value; }

// A volume written straight into the field (as the game does) reaches what plays.
void AudioSource::Update()
{
    const float wanted = std::clamp(volume, 0.0f, 1.0f);
    if (wanted != applied_volume) {
        applied_volume = wanted;
        if (voice && Now() < clip_ends)
            Mixer::Current().SetVolume(voice, wanted);
    }
    const double now = Now();
    // Sounds that ran out are dropped without a Stop to the mixer, so a recording shows stop
    // events only for sounds that were cut off or replaced.
    std::erase_if(one_shots, [&](const OneShot& s) { return now >= s.ends; });
    if (voice && now >= clip_ends)
        voice = 0;
}

void AudioSource::OnDisable()
{
    Stop();
    for (const OneShot& s : one_shots)
        Mixer::Current().Stop(s.voice);
    one_shots.clear();
}

#include "engine/audio/AudioComponents.h"
#include "engine/io/AssetRegistry.h"

void RegisterAudioComponents()
{
    (void)ClassOf<AudioSource>();
    AssetRegistry::RegisterLoader("AudioClip", [](AssetRegistry& registry, const std::string& name) {
        // The header is read while loading, so a file that cannot be played fails here and not at
        // its first Play.
        const std::filesystem::path file = registry.FileOf("AudioClip", "audio", name, ".wav");
        return std::shared_ptr<Asset>(std::make_shared<AudioClip>(name, file, AudioClip::WavLength(file)));
    });
}
