/*
 * Tests the engine's sound at two levels. The Audio tests mostly drive an AudioSource in a small
 * scene and read back the play, loop, set and stop events that reached the RecordingMixer, so they
 * check decisions and timing, not samples. The SampleMixer tests bypass the source, hand clips
 * straight to a mixer and measure the 16-bit stereo it renders. AudioFixture serves both: it
 * writes short WAV files to a temporary folder and loads them by name through an AssetRegistry.
 * Table-driven tests build a new fixture for each case, so no voice or event carries over in the
 * source under test.
 */
#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/RecordingMixer.h"
#include "engine/audio/SampleMixer.h"
#include "engine/io/AssetRegistry.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestScene.h"
#include "tests/support/Wav.h"

#include <cmath>
#include <deque>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <set>

using testing::ElementsAre;

namespace {
struct AudioFixture
{
    // Declared first, so destroyed last: the folder outlives the registry that reads from it.
    TempDir assets;
    TestScene t;
    std::unique_ptr<AssetRegistry> registry;
    // Bound to a component that the scene creates, so `t` has to be declared above it.
    AudioSource& source = t.Add<AudioSource>("Speaker");

    AudioFixture()
    {
        RegisterAudioComponents();
        assets.Write("audio/click.wav", SilentWav(0.25));
        assets.Write("audio/music.wav", SilentWav(2.0, 8000, 2));
        // The registry also finds files written after this point, which the SampleMixer tests rely
        // on for their tones.
        registry = std::make_unique<AssetRegistry>(assets.path);
    }
    std::shared_ptr<AudioClip> Clip(const std::string& name) { return registry->Get<AudioClip>(name); }
    const std::deque<RecordingMixer::Event>& Events()
    {
        // The cast to a reference throws std::bad_cast if another kind of mixer is current, so a
        // wrong set-up fails at once.
        return dynamic_cast<RecordingMixer&>(Mixer::Current()).Events();
    }
    // Flattens each event to "what clip volume". Volumes are cut, not rounded, to four characters:
    // 0.5 prints as 0.500000 and becomes "0.50". Pitch, pan and voice are left out, so tests on
    // those read Events() directly.
    std::vector<std::string> Said()
    {
        std::vector<std::string> said;
        for (const auto& e : Events())
            said.push_back(e.what + " " + e.clip + " " + std::to_string(e.settings.volume).substr(0, 4));
        return said;
    }
};
} // namespace

TEST(Audio, ClipsPlayForTheirLengthOrLoopUntilStopped)
{
    struct Case
    {
        const char* clip;
        bool loop;
        float after;
        bool playing;
    };
    // The times sit just either side of each clip's end: 0.25 s for click, 2 s for music. The
    // looping case runs for fifteen lengths.
    for (const Case c : {Case{"click", false, 0.2f, true}, Case{"click", false, 0.3f, false},
                         Case{"music", false, 1.9f, true}, Case{"music", false, 2.1f, false},
                         Case{"music", true, 30, true}}) {
        SCOPED_TRACE(testing::Message() << c.clip << (c.loop ? " looping" : "") << " after " << c.after);
        AudioFixture f;
        f.source.clip = f.Clip(c.clip);
        f.source.loop = c.loop;
        f.source.Play();
        f.t.Run(c.after);
        EXPECT_EQ(f.source.IsPlaying(), c.playing);
    }
}

TEST(Audio, ClipLengthsComeFromTheirFilesAndBadOnesAreRefused)
{
    AudioFixture f;
    EXPECT_DOUBLE_EQ(f.Clip("click")->Length(), 0.25);
    EXPECT_DOUBLE_EQ(f.Clip("music")->Length(), 2.0);
    f.assets.Write("audio/eight_bit.wav", SilentWav(1, 8000, 1, 8));
    f.assets.Write("audio/text.wav", "just some text");
    // Four different reasons to refuse: no such file, 8-bit samples, contents that are not a WAV,
    // and a name that climbs out of the audio folder.
    for (const char* bad : {"missing", "eight_bit", "text", "../scenes/x"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(f.registry->Find("AudioClip", bad), EngineError);
    }
}

TEST(Audio, StopPlayAgainAndASourceWithoutAClip)
{
    AudioFixture f;
    f.source.Play(); // no clip: nothing
    EXPECT_FALSE(f.source.IsPlaying());
    f.source.clip = f.Clip("music");
    f.source.volume = 0.5f;
    f.source.Play();
    f.t.Run(1);
    f.source.Play(); // from the start again
    // 2.5 s have now passed since the first Play, more than the clip's 2 s, so it can still sound
    // only if the second Play restarted it.
    f.t.Run(1.5f);
    EXPECT_TRUE(f.source.IsPlaying());
    f.source.Stop();
    EXPECT_FALSE(f.source.IsPlaying());
    // The second Play stops the running voice before starting a new one, hence the stop in the
    // middle. The Play without a clip left no event.
    EXPECT_THAT(f.Said(),
                ElementsAre("play music 0.50", "stop music 0.00", "play music 0.50", "stop music 0.00"));
}

TEST(Audio, OneShotsOverlapOnTopOfTheClip)
{
    AudioFixture f;
    f.source.clip = f.Clip("music");
    f.source.loop = true;
    f.source.volume = 0.8f;
    f.source.Play();
    f.source.PlayOneShot(f.Clip("click"));
    // The scale multiplies the source's own volume: 0.8 * 0.5 gives the 0.40 expected below.
    f.source.PlayOneShot(f.Clip("click"), 0.5f);
    EXPECT_THAT(f.Said(), ElementsAre("loop music 0.80", "play click 0.80", "play click 0.40"));
    // Three different voice numbers show that neither one-shot took over the clip's voice or the
    // other's.
    std::set<int> voices;
    for (const auto& e : f.Events())
        voices.insert(e.voice);
    EXPECT_EQ(voices.size(), 3u);
    // Stop ends the looping clip alone. IsPlaying still counts the one-shots, which run out after
    // 0.25 s.
    f.source.Stop();
    EXPECT_TRUE(f.source.IsPlaying()) << "the one-shots still sound";
    f.t.Run(0.3f);
    EXPECT_FALSE(f.source.IsPlaying());
}

TEST(Audio, AVolumeChangeReachesWhatPlaysAndSwitchingOffStopsIt)
{
    AudioFixture f;
    f.source.clip = f.Clip("music");
    f.source.loop = true;
    f.source.Play();
    f.t.Step();
    // A plain field write sends nothing by itself; the next Step notices the difference and passes
    // it on. The Step before it, with nothing changed, adds no event.
    f.source.volume = 0.3f; // as the volume sliders write it
    f.t.Step();
    // The stop is expected at once, with no Step in between.
    f.source.Owner().SetActive(false);
    EXPECT_THAT(f.Said(), ElementsAre("loop music 1.00", "set music 0.30", "stop music 0.00"));
    EXPECT_FALSE(f.source.IsPlaying());
}

TEST(Audio, PausedGameKeepsItsSoundGoing)
{
    AudioFixture f;
    f.source.clip = f.Clip("click");
    f.source.Play();
    Time::SetTimeScale(0);
    f.t.Run(0.3f);
    EXPECT_FALSE(f.source.IsPlaying()) << "sound runs in real time";
}

TEST(Audio, TheHeadlessMixerKeepsOnlyItsMostRecentEvents)
{
    AudioFixture f;
    const std::shared_ptr<AudioClip> click = f.Clip("click");
    // Events 0 to 4 are pushed out, so the oldest one left is number 5, an odd one at volume 0.5.
    // Had the newest been dropped instead, the front would be number 0 at full volume.
    for (size_t i = 0; i < RecordingMixer::kKept + 5; ++i)
        f.source.PlayOneShot(click, i % 2 ? 0.5f : 1.0f);
    ASSERT_EQ(f.Events().size(), RecordingMixer::kKept) << "a long run's memory stays bounded";
    EXPECT_FLOAT_EQ(f.Events().front().settings.volume, 0.5f) << "the oldest went first";
    EXPECT_EQ(f.Events().back().clip, "click");
}

namespace {
// A square wave at `frequency` Hz, full scale, a second long at 8000 Hz.
std::string SquareWav(float frequency, float level = 1)
{
    std::vector<float> samples(8000);
    // At 100 Hz a cycle is 80 samples, 40 high and 40 low. A whole number of hertz fits the second
    // exactly, so the loop joins without a broken cycle.
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = std::fmod(static_cast<float>(i) * frequency / 8000, 1.0f) < 0.5f ? level : -level;
    return Wav(samples, 8000);
}

struct Rendered
{
    std::vector<int16_t> frames; // left, right
    int Peak() const
    {
        int peak = 0;
        for (int16_t v : frames)
            peak = std::max(peak, std::abs(static_cast<int>(v)));
        return peak;
    }
    // Sign changes on one side: twice the frequency heard there, a second.
    int Crossings(int side) const
    {
        // Starts at the side's second frame and compares it with the one before, two entries back
        // because the sides alternate. Zero counts as positive, so a silent side gives no
        // crossings.
        int n = 0;
        for (size_t i = 2 + static_cast<size_t>(side); i < frames.size(); i += 2)
            n += (frames[i] >= 0) != (frames[i - 2] >= 0);
        return n;
    }
    double Energy(int side) const
    {
        // Squares are summed as doubles, since thousands of squared 16-bit samples would overflow
        // an int.
        double e = 0;
        for (size_t i = static_cast<size_t>(side); i < frames.size(); i += 2)
            e += static_cast<double>(frames[i]) * frames[i];
        return e;
    }
};

// Renders the next `frames` frames. The mixer keeps its position between calls, so successive
// calls hear one continuous stream. 8000 frames go out as 24 pieces of 333 and a last one of 8.
Rendered Render(SampleMixer& mixer, size_t frames)
{
    Rendered r{std::vector<int16_t>(frames * 2)};
    // In odd-sized pieces, as a device asks.
    for (size_t done = 0; done < frames;) {
        const size_t take = std::min<size_t>(333, frames - done);
        mixer.Render(r.frames.data() + done * 2, take);
        done += take;
    }
    return r;
}
} // namespace

TEST(SampleMixer, ManyLoudVoicesNeverPassTheCeiling)
{
    AudioFixture f;
    f.assets.Write("audio/loud.wav", SquareWav(110));
    SampleMixer mixer(8000);
    // Pitches from 1.03 to 1.36 make the waves drift against each other, so their sum keeps
    // changing instead of repeating one steady pattern.
    for (int voice = 1; voice <= 12; ++voice)
        mixer.Play(voice, *f.Clip("loud"), {1, 1 + 0.03f * static_cast<float>(voice), 0}, true);
    const Rendered r = Render(mixer, 16000);
    // The extra 1 leaves room for rounding to whole sample values.
    const int ceiling = static_cast<int>(SampleMixer::kCeiling * 32767) + 1;
    EXPECT_LE(r.Peak(), ceiling) << "twelve full-scale voices, limited";
    EXPECT_GT(r.Peak(), ceiling * 3 / 4) << "and still loud";
}

TEST(SampleMixer, PitchSetsTheRateAndPanTheSide)
{
    struct Case
    {
        float pitch, pan;
        int crossings; // a second of a 100 Hz square: 200 at pitch 1
        bool left, right;
    };
    for (const Case c :
         {Case{1, 0, 200, true, true}, Case{2, 0, 400, true, true}, Case{0.5f, 0, 100, true, true},
          Case{1, -1, 200, true, false}, Case{1, 1, 200, false, true}}) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << ", pan " << c.pan);
        AudioFixture f;
        f.assets.Write("audio/tone.wav", SquareWav(100, 0.5f));
        SampleMixer mixer(8000);
        mixer.Play(1, *f.Clip("tone"), {1, c.pitch, c.pan}, true);
        Render(mixer, SampleMixer::kBlock); // the limiter's look-ahead: a block late
        const Rendered r = Render(mixer, 8000);
        // Crossings are counted on a side that should sound; a side panned away has none to count.
        const int side = c.left ? 0 : 1;
        EXPECT_NEAR(r.Crossings(side), c.crossings, 4);
        const double quiet_side = r.Energy(c.left ? 1 : 0), loud_side = r.Energy(side);
        // A ratio of 1e-4 in energy is a hundredth in amplitude.
        if (c.left != c.right)
            EXPECT_LT(quiet_side, loud_side * 1e-4) << "the other side is silent";
        else
            EXPECT_NEAR(quiet_side / loud_side, 1.0, 0.01) << "both sides alike";
    }
}

TEST(SampleMixer, StopAndPauseGoSilentWithoutAClick)
{
    AudioFixture f;
    f.assets.Write("audio/tone.wav", SquareWav(100, 0.5f));
    SampleMixer mixer(8000);
    mixer.Play(1, *f.Clip("tone"), {1, 1, 0}, false);
    mixer.Play(2, *f.Clip("tone"), {1, 1, 0}, true);
    // Voice 1 is now halfway through its 8000 frames. The 5000 rendered further down carry it past
    // its end, while the looping voice 2 would go on until stopped.
    Render(mixer, 4000);
    mixer.Stop(2);
    Rendered fading = Render(mixer, SampleMixer::kBlock * 3);
    EXPECT_EQ(mixer.VoiceCount(), 1u) << "the stopped voice has faded and gone";
    Render(mixer, 5000);
    EXPECT_EQ(mixer.VoiceCount(), 0u) << "the clip that does not loop has ended";
    mixer.Play(3, *f.Clip("tone"), {1, 1, 0}, true);
    mixer.PauseAll(true);
    Render(mixer, SampleMixer::kBlock * 2); // the look-ahead block goes out
    EXPECT_EQ(Render(mixer, 2000).Peak(), 0) << "paused";
    // Pausing kept voice 3, so it sounds again without another Play.
    mixer.PauseAll(false);
    EXPECT_GT(Render(mixer, 2000).Peak(), 0);
}

TEST(Audio, ASpatialSourceIsHeardByDistanceAndSideFromTheListener)
{
    struct Case
    {
        glm::vec3 at;
        float volume, pan; // as heard
    };
    // The listener at the origin looking along +z: +x is on its right.
    for (const Case c : {Case{{0, 0, 5}, 1, 0}, Case{{6, 0, 0}, 1, 1}, Case{{-6, 0, 0}, 1, -1},
                         Case{{0, 0, 32}, 0.25f, 0}, Case{{-40, 0, 0}, 0.2f, -1}, Case{{0, 0, 90}, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << "at " << c.at.x << ", " << c.at.z);
        AudioFixture f;
        f.t.Add<AudioListener>("Ears");
        f.source.Owner().Transform().SetPosition(c.at);
        f.source.spatial = true;
        f.source.clip = f.Clip("music");
        f.source.loop = true;
        f.source.volume = 0.8f;
        f.source.Play();
        f.t.Step();
        EXPECT_NEAR(f.source.Heard().volume, 0.8f * c.volume, 0.01f);
        EXPECT_NEAR(f.source.Heard().pan, c.pan, 0.01f);
        // The front event is the one Play sent before the first Step, so a distant source must
        // already start at its reduced volume.
        EXPECT_NEAR(f.Events().front().settings.volume, 0.8f * c.volume, 0.01f) << "what the mixer was told";
    }
}

TEST(Audio, PitchReachesWhatPlaysInSmallChangesOnly)
{
    AudioFixture f;
    f.source.clip = f.Clip("music");
    f.source.loop = true;
    f.source.Play();
    // The first two values lie within two thousandths of the starting pitch and send nothing; 1.3
    // and 9 send one event each. The volume stays at 1.00 in the text, so the pitches are read
    // from the events.
    for (float pitch : {1.001f, 1.002f, 1.3f, 9.0f}) {
        f.source.pitch = pitch;
        f.t.Step();
    }
    EXPECT_THAT(f.Said(), ElementsAre("loop music 1.00", "set music 1.00", "set music 1.00"));
    EXPECT_FLOAT_EQ(f.Events()[1].settings.pitch, 1.3f);
    EXPECT_FLOAT_EQ(f.Events()[2].settings.pitch, 4.0f) << "held to four times";
}
