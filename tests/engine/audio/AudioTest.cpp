#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/RecordingMixer.h"
#include "engine/io/AssetRegistry.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestScene.h"
#include "tests/support/Wav.h"

#include <deque>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <set>

using testing::ElementsAre;

namespace {
struct AudioFixture
{
    TempDir assets;
    TestScene t;
    std::unique_ptr<AssetRegistry> registry;
    AudioSource& source = t.Add<AudioSource>("Speaker");

    AudioFixture()
    {
        RegisterAudioComponents();
        assets.Write("audio/click.wav", SilentWav(0.25));
        assets.Write("audio/music.wav", SilentWav(2.0, 8000, 2));
        registry = std::make_unique<AssetRegistry>(assets.path);
    }
    std::shared_ptr<AudioClip> Clip(const std::string& name) { return registry->Get<AudioClip>(name); }
    const std::deque<RecordingMixer::Event>& Events()
    {
        return dynamic_cast<RecordingMixer&>(Mixer::Current()).Events();
    }
    std::vector<std::string> Said()
    {
        std::vector<std::string> said;
        for (const auto& e : Events())
            said.push_back(e.what + " " + e.clip + " " + std::to_string(e.volume).substr(0, 4));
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
    f.t.Run(1.5f);
    EXPECT_TRUE(f.source.IsPlaying());
    f.source.Stop();
    EXPECT_FALSE(f.source.IsPlaying());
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
    f.source.PlayOneShot(f.Clip("click"), 0.5f);
    EXPECT_THAT(f.Said(), ElementsAre("loop music 0.80", "play click 0.80", "play click 0.40"));
    std::set<int> voices;
    for (const auto& e : f.Events())
        voices.insert(e.voice);
    EXPECT_EQ(voices.size(), 3u);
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
    f.source.volume = 0.3f; // as the volume sliders write it
    f.t.Step();
    f.source.Owner().SetActive(false);
    EXPECT_THAT(f.Said(), ElementsAre("loop music 1.00", "volume music 0.30", "stop music 0.00"));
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
    for (size_t i = 0; i < RecordingMixer::kKept + 5; ++i)
        f.source.PlayOneShot(click, i % 2 ? 0.5f : 1.0f);
    ASSERT_EQ(f.Events().size(), RecordingMixer::kKept) << "a long run's memory stays bounded";
    EXPECT_FLOAT_EQ(f.Events().front().volume, 0.5f) << "the oldest went first";
    EXPECT_EQ(f.Events().back().clip, "click");
}
