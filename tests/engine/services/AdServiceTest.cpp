/*
 * Checks when the ad service reports its events, when it covers the screen and what it records.
 * The tests go through AdsFixture, whose Listener counts two kinds of callback; a test makes a
 * request on the shared AdService instance, runs the scene for some seconds and compares the
 * counts. Modes such as Never have to be set before the request they are to affect. HostActivity
 * is a second way in, by method name, and its award call ends in the same rewarded-video event.
 */
#include "engine/services/AdService.h"
#include "engine/device/Device.h"
#include "engine/reflect/Binder.h"
#include "engine/services/HostActivity.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiPointer.h"
#include "engine/ui/UiRect.h"
#include "tests/support/TestScene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;

namespace {
class Listener final : public Component
{
public:
    int initialised = 0;
    int rewarded = 0;
    void Listen()
    {
        // The component is passed along as the subscriber because the callback captures it: the
        // subscription has to end with the component, or the callback would outlive what it writes
        // to.
        AdService::Instance().OnInitialised(*this, [this] { ++initialised; });
        AdService::Instance().OnRewardedVideoCompleted(*this, [this] { ++rewarded; });
    }
};

struct AdsFixture
{
    TestScene t;
    // Initialised from t, so it has to stay declared after it; members are built in the order of
    // their declaration.
    Listener& listener = t.Add<Listener>("Listener");
    AdsFixture() { listener.Listen(); }
};
} // namespace

TEST(AdService, InitialisingReportsSuccessAfterAShortWhile)
{
    AdsFixture f;
    AdService::Instance().Initialise(true);
    f.t.Run(0.4f);
    EXPECT_EQ(f.listener.initialised, 0);
    Time::SetTimeScale(0); // ads keep real time: a paused game still hears back
    // This brings the wait to 0.6 s. Nothing had come by 0.4 s, so the report falls between the
    // two.
    f.t.Run(0.2f);
    EXPECT_EQ(f.listener.initialised, 1);
    EXPECT_EQ(AdService::Instance().Requests().front().what, "initialise with consent");
}

TEST(AdService, SubscriptionsEndWithTheirSubscriber)
{
    AdsFixture f;
    Listener& second = f.t.Add<Listener>("Second");
    second.Listen();
    // The second listener goes before initialising starts, so the success event arrives when just
    // the first is left to hear it.
    Engine::Current().Destroy(second.Owner());
    f.t.Step();
    AdService::Instance().Initialise(true);
    f.t.Run(1);
    EXPECT_EQ(f.listener.initialised, 1) << "and the destroyed one was never called";
}

TEST(AdService, NeverInitialisingMeansNoEvent)
{
    AdsFixture f;
    AdService::Instance().SetInitialising(AdService::Initialising::Never);
    AdService::Instance().Initialise(true);
    // Far longer than the 0.6 s within which a normal start has reported.
    f.t.Run(5);
    EXPECT_EQ(f.listener.initialised, 0);
}

TEST(AdService, ARewardedVideoPaysWhenItHasPlayedNotWhenClosedEarly)
{
    struct Case
    {
        AdService::Videos videos;
        float watch;
        bool close_early;
        int rewarded;
    };
    // The pairs around 5 s pin down the length of a video: 4.9 pays nothing and 5.1 pays once. In
    // the last case the video is closed after 1 s and then 6 more pass, so the full length goes by
    // without a reward.
    const Case cases[] = {{AdService::Videos::Complete, 4.9f, false, 0},
                          {AdService::Videos::Complete, 5.1f, false, 1},
                          {AdService::Videos::AtOnce, 0.02f, false, 1},
                          {AdService::Videos::Never, 60, false, 0},
                          {AdService::Videos::Complete, 6, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.videos) << " watched " << c.watch);
        AdsFixture f;
        AdService::Instance().SetVideos(c.videos);
        AdService::Instance().LoadRewardedVideo(1);
        AdService::Instance().ShowRewardedVideo(1);
        // The screen is covered as soon as the video is shown, even in the modes that finish at
        // once or not at all.
        EXPECT_TRUE(AdService::Instance().IsCovering());
        if (c.close_early) {
            f.t.Run(1);
            AdService::Instance().Close();
        }
        f.t.Run(c.watch);
        EXPECT_EQ(f.listener.rewarded, c.rewarded);
    }
}

TEST(AdService, AnAdOnScreenTakesThePointerUntilItsCloseControlIsPressed)
{
    AdsFixture f;
    GameObject& canvas = f.t.Object("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& play = canvas.CreateChild("Play");
    // As large as the canvas, so the button lies under both points pressed below. If it stays
    // unpressed, that is the ad's doing and not a miss.
    play.AddComponent<UiRect>().size = {1280, 720};
    Button& button = play.AddComponent<Button>();
    AdService::Instance().ShowInterstitial(3);
    UiPointer::Down({640, 360});
    EXPECT_FALSE(button.IsPressed()) << "the ad took it";
    UiPointer::Up({640, 360});
    // The press alone closes the ad; no release is needed.
    UiPointer::Down({1270, 10}); // the close control
    EXPECT_FALSE(AdService::Instance().IsCovering());
    UiPointer::Down({640, 360});
    EXPECT_TRUE(button.IsPressed());
    UiPointer::Up({640, 360});
}

TEST(AdService, RequestsAreRecordedWithTheirPlacements)
{
    AdsFixture f;
    AdService& ads = AdService::Instance();
    ads.ShowInterstitial(3);
    f.t.Run(4); // it closes by itself
    ads.ShowInterstitial(3);
    ads.ShowBanner(0);
    EXPECT_TRUE(ads.BannerShown());
    ads.HideBanner();
    ads.RateUs();
    std::vector<std::string> seen;
    for (const auto& r : ads.Requests())
        seen.push_back(r.placement ? r.what + ' ' + std::to_string(*r.placement) : r.what);
    EXPECT_THAT(seen, ElementsAre("interstitial 3", "interstitial 3", "banner 0", "hide banner", "rate us"));
    EXPECT_THAT(Device::RequestedLinks(), ElementsAre(ads.rate_us_link));
    EXPECT_FALSE(ads.BannerShown());
}

TEST(HostActivity, KnowsItsTenMethodsAndPaysAwardsThroughTheAdService)
{
    AdsFixture f;
    for (const char* method :
         {"ADShowTable", "ADShowNative", "ShowCpVideoAd", "ADShowNativeCall", "ADShowQuit",
          "ADShowMoreExciting", "ADShowMobileType", "YinSiZhengCe", "hidebanner"})
        EXPECT_NO_THROW(HostActivity::Call(method)) << method;
    // The one method that needs an argument. Leaving it out, giving one to a method that takes
    // none, and an unknown name are each refused with an EngineError.
    HostActivity::Call("ADShowAward", "unlock");
    EXPECT_THROW(HostActivity::Call("ADShowAward"), EngineError);
    EXPECT_THROW(HostActivity::Call("ADShowTeaser"), EngineError);
    EXPECT_THROW(HostActivity::Call("ADShowTable", "x"), EngineError);
    // Just past the length of a video. The count of exactly 1 also shows that the calls made in
    // the loop above pay nothing.
    f.t.Run(AdService::kVideoSeconds + 0.1f);
    EXPECT_EQ(f.listener.rewarded, 1);
    // The award is still the latest entry after three refused calls, so refused calls are not
    // recorded.
    EXPECT_EQ(HostActivity::Calls().back(), "ADShowAward(unlock)");

    // Without a host even a method that worked above throws.
    HostActivity::SetPresent(false);
    EXPECT_THROW(HostActivity::Call("ADShowTable"), EngineError);
}
