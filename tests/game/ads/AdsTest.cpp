/*
 * Drives the rotating icon strip, the ad requests, the start of the ad service and the consent
 * popup, and compares what reached the outside with what was asked. Small cases build a TestScene
 * by hand and set component fields by name; cases that need the real menu open a LevelSession on a
 * scene. After the calls the tests read links from Device, calls from HostActivity, requests from
 * AdService, and log lines. The ready flag, the host and its failure are static, so the cases that
 * depend on them set them first.
 */
#include "engine/anim/Animation.h"
#include "engine/core/ClassInfo.h"
#include "engine/device/Device.h"
#include "engine/io/Preferences.h"
#include "engine/io/SceneManager.h"
#include "engine/reflect/Binder.h"
#include "engine/services/AdService.h"
#include "engine/services/HostActivity.h"
#include "engine/ui/Image.h"
#include "game/GameComponents.h"
#include "game/ads/AdvertisingSystem.h"
#include "game/ads/Banner.h"
#include "game/ads/PluginsInitialization.h"
#include "game/ads/RandomIconsHandling.h"
#include "game/ads/RewardedVideo.h"
#include "game/ads/ShowAds.h"
#include "game/ads/UserConsent.h"
#include "game/frontend/MainMenu.h"
#include "tests/support/LevelSession.h"
#include "tests/support/TestScene.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <stdexcept>

namespace {

// A strip of `slots` slots drawing from `icons` icons, with a link per icon.
struct Strip
{
    TestScene t;
    RandomIconsHandling* strip = nullptr;

    Strip(int slots, int icons, int maximum)
    {
        RegisterGameComponents();
        GameObject& holder = t.Object("Icons");
        // The hold lasts to the end of this constructor, past the last field set, so the strip's
        // hooks first run with its slots, icons and links in place.
        Engine::HookHold hold; // fields first, as a scene sets them, then the hooks
        FieldList slot_list, sprite_list, link_list;
        for (int i = 0; i < slots; ++i) {
            GameObject& slot = holder.CreateChild("Slot" + std::to_string(i));
            slot_list.push_back({ComponentRef{&slot.AddComponent<Image>()}});
            slot.AddComponent<Animation>();
        }
        for (int i = 0; i < icons; ++i) {
            sprite_list.push_back({std::shared_ptr<Asset>(
                std::make_shared<Sprite>("icon_" + std::to_string(i), "", glm::ivec2(1)))});
            // Link i ends in the index of icon i, so the address a button opens tells which icon
            // the slot held: games/7 is icon 7.
            link_list.push_back({std::string("https://roadcrew.example/games/") + std::to_string(i)});
        }
        strip = &holder.AddComponent<RandomIconsHandling>();
        const ClassInfo& info = strip->Class();
        info.FindField("icon_positions")->set(*strip, {slot_list});
        info.FindField("icons")->set(*strip, {sprite_list});
        info.FindField("links")->set(*strip, {link_list});
        info.FindField("maximum_icons")->set(*strip, {maximum});
    }

    std::vector<int> Shown() const { return strip->LinkIndex(); }
};

} // namespace

TEST(RandomIconsHandling, EverySelectionShowsDistinctIconsAndEveryIconReachesEverySlot)
{
    struct Case
    {
        int icons;
    };
    for (const Case c : {Case{3}, Case{10}}) {
        SCOPED_TRACE(testing::Message() << c.icons << " icons");
        Strip s(3, c.icons, c.icons);
        std::vector<std::set<int>> per_slot(3);
        // Enough rounds that chance cannot plausibly fail the last check: with even picks from 10
        // icons, one icon misses one slot in all 400 with probability 0.9^400, about 5e-19.
        for (int round = 0; round < 400; ++round) {
            s.strip->UpdateIcons();
            const std::vector<int> shown = s.Shown();
            EXPECT_EQ(std::set<int>(shown.begin(), shown.end()).size(), 3u);
            for (size_t slot = 0; slot < 3; ++slot) {
                // The range is checked before the insert, so the sets hold only valid indices and
                // a set as large as the icon count must hold each of them.
                ASSERT_GE(shown[slot], 0);
                ASSERT_LT(shown[slot], c.icons);
                per_slot[slot].insert(shown[slot]);
            }
        }
        for (const auto& icons : per_slot)
            EXPECT_EQ(icons.size(), static_cast<size_t>(c.icons));
    }
}

TEST(RandomIconsHandling, FewerIconsThanSlotsStillFillsEverySlot)
{
    Strip s(3, 2, 2);
    // Two icons cannot fill three slots without a repeat, so a selection that redraws until all
    // differ would loop for ever here. Only the range is checked, since a repeat is expected.
    s.strip->UpdateIcons(); // must end
    for (int icon : s.Shown()) {
        EXPECT_GE(icon, 0);
        EXPECT_LT(icon, 2);
    }
}

TEST(RandomIconsHandling, RotatesEveryFiveSecondsOfGameTimeUntilStopped)
{
    Strip s(3, 10, 10);
    s.strip->StartUpdateIcon();
    EXPECT_TRUE(s.strip->Updating());
    int selections = 0;
    std::vector<int> last = s.Shown();
    // 960 steps are 16 seconds at 60 a second: past the change due at 15 and short of the one at
    // 20, hence at most 3 changes.
    for (int frame = 0; frame < 60 * 16; ++frame) {
        s.t.Step();
        if (s.Shown() != last)
            ++selections, last = s.Shown();
    }
    EXPECT_GE(selections, 2); // new picks at 5, 10 and 15 s may repeat one now and then
    EXPECT_LE(selections, 3);
    s.strip->StopUpdateIcon();
    // Twelve seconds span two more periods of five, so a rotation still running would get two
    // chances to change the icons.
    s.t.Run(12);
    EXPECT_EQ(s.Shown(), last) << "the slots keep their icons";
}

TEST(RandomIconsHandling, TheSlotButtonsOpenTheLinksOfTheIconsTheyShow)
{
    Strip s(3, 10, 10);
    // The buttons pass the slot number as text, counted from 1, while LinkIndex counts from 0: "1"
    // is slot 0 here and "2" is Shown()[1] below.
    s.strip->GameLinks("1"); // before any selection: icon 0
    ASSERT_EQ(Device::RequestedLinks().size(), 1u);
    EXPECT_EQ(Device::RequestedLinks().back(), "https://roadcrew.example/games/0");
    s.strip->StartUpdateIcon();
    s.strip->GameLinks("2");
    EXPECT_EQ(Device::RequestedLinks().back(),
              "https://roadcrew.example/games/" + std::to_string(s.Shown()[1]));
    // Three slots end at "3", and an empty text is no number; both calls must open nothing, so the
    // count stays at two.
    s.strip->GameLinks("4");
    s.strip->GameLinks("");
    EXPECT_EQ(Device::RequestedLinks().size(), 2u);
}

TEST(AdvertisingSystem, LogsEachRequestAndNeverFailsTheCaller)
{
    struct Case
    {
        const char* what;
        bool host;
        std::exception_ptr failure;
    };
    // The thrown int does not derive from std::exception, so a handler for that type alone would
    // let it through to the caller; the system has to stop whatever is thrown.
    for (const Case& c : {Case{"with the host activity", true, nullptr}, Case{"without it", false, nullptr},
                          Case{"a host that throws its own error", true,
                               std::make_exception_ptr(std::runtime_error("the bridge is gone"))},
                          Case{"a host that throws anything at all", true, std::make_exception_ptr(42)}}) {
        SCOPED_TRACE(c.what);
        TestScene t;
        HostActivity::SetPresent(c.host);
        HostActivity::SetFailure(c.failure);
        AdvertisingSystem::ADShowAward("unlock");
        AdvertisingSystem::ADShowAward("");
        AdvertisingSystem::ADShowNative();
        AdvertisingSystem::hidebanner();
        AdvertisingSystem::YinSiZhengCe();
        // The failure is static and would outlast this case, so it is taken back here.
        HostActivity::SetFailure(nullptr);
        // Five calls leave three lines: hidebanner and YinSiZhengCe log nothing. The lines are the
        // same in all four cases, so a missing or throwing host neither drops one nor adds an
        // error line.
        EXPECT_EQ(t.log.Lines(), (std::vector<std::string>{"ADShowAward\xEF\xBC\x9A unlock",
                                                           "ADShowAward\xEF\xBC\x9A ", "ADShowNative---"}))
            << "the requests' own lines and nothing more";
        if (c.host && !c.failure) {
            EXPECT_EQ(HostActivity::Calls(),
                      (std::vector<std::string>{"ADShowAward(unlock)", "ADShowAward()", "ADShowNative",
                                                "hidebanner", "YinSiZhengCe"}));
        } else {
            EXPECT_TRUE(HostActivity::Calls().empty());
        }
    }
}

TEST(AdPlacements, AskOnEveryShowingOnlyOnceTheServiceIsReady)
{
    RegisterGameComponents();
    struct Case
    {
        bool ready;
        size_t requests; // after two showings
    };
    for (const Case c : {Case{false, 0}, Case{true, 2}}) {
        SCOPED_TRACE(c.ready ? "service ready" : "service not ready");
        TestScene t;
        PluginsInitialization::isPluginInitialized = c.ready;
        GameObject& panel = t.Object("Panel");
        {
            // The inner block ends the hold, and with that comes the first showing, with the
            // fields already set. The indices 3 and 2 differ so that the requests can be told
            // apart below.
            Engine::HookHold hold;
            ShowAds& interstitial = panel.AddComponent<ShowAds>();
            interstitial.Class().FindField("index")->set(interstitial, {3});
            Banner& banner = panel.AddComponent<Banner>();
            banner.Class().FindField("isBanner")->set(banner, {false});
            RewardedVideo& video = panel.AddComponent<RewardedVideo>();
            video.Class().FindField("index")->set(video, {2});
        }
        // Off and on again is the second showing, hence two requests each when ready.
        panel.SetActive(false);
        panel.SetActive(true);
        // Called once by hand, not by a showing, so "video 2" is expected once while "load video
        // 2" comes twice.
        panel.GetComponent<RewardedVideo>()->showRewardedVideo();
        std::map<std::string, size_t> asked;
        for (const AdService::Request& r : AdService::Instance().Requests()) {
            // Appended, not "" + string: GCC 12 warns falsely (-Wrestrict) on the insert that makes.
            std::string key = r.what;
            if (r.placement)
                key.append(" ").append(std::to_string(*r.placement));
            asked[key] += 1;
        }
        // operator[] makes a zero for a key not seen, so the case that asks nothing needs no
        // branch.
        EXPECT_EQ(asked["interstitial 3"], c.requests);
        EXPECT_EQ(asked["hide banner"], c.requests);
        EXPECT_EQ(asked["load video 2"], c.requests);
        EXPECT_EQ(asked["video 2"], c.ready ? 1u : 0u);

        panel.GetComponent<ShowAds>()->TestingAd();
        EXPECT_TRUE(t.log.Contains("222222222222222222222222222222222222222222222222222"));
        EXPECT_EQ(t.log.Contains("11111111111111111111111111111111"), c.ready);
    }
}

TEST(PluginsInitialization, EveryAnswerOfTheServiceSetsTheFlagOnceWhereverThePlayerIs)
{
    struct Case
    {
        const char* what;
        bool leave_at_once; // press Play before the service answers
    };
    for (const Case c : {Case{"staying in the menu", false}, Case{"leaving it at once", true}}) {
        SCOPED_TRACE(c.what);
        LevelSession session("Splash",
                             [] { Preferences::SetInt("UserConsent", 5); }); // any value but 0 is consent
        // The log grows over the visits, so each one is judged by the difference: after visit 2
        // the total is 2, less the 1 seen before.
        size_t lines = 0;
        for (int visit = 1; visit <= 3; ++visit) {
            SCOPED_TRACE(testing::Message() << "visit " << visit);
            SceneManager::LoadScene("Sample");
            session.Frame();
            EXPECT_FALSE(session.At("/Canvas/ConsentPopup").ActiveSelf());
            if (c.leave_at_once)
                session.Get<MainMenu>("/Menu").ControlsHandling("Play");
            session.Run(1);
            EXPECT_TRUE(PluginsInitialization::isPluginInitialized);
            const size_t now = static_cast<size_t>(std::count(session.Lines().begin(), session.Lines().end(),
                                                              "Plugins Initialized Successfully.....!!!"));
            EXPECT_EQ(now - lines, 1u) << "one line an answer, however often the menu was shown";
            lines = now;
        }
        size_t asked = 0;
        for (const AdService::Request& r : AdService::Instance().Requests())
            asked += r.what == "initialise with consent";
        EXPECT_EQ(asked, 3u) << "asked again at every start of the menu";
    }
}

TEST(UserConsent, ThePrivacyButtonOpensThePrivacyNoticeAndThePopupStays)
{
    struct Case
    {
        const char* what;
        std::optional<std::string> policy; // none: the game's own page
        std::string opened;
    };
    // canonical gives the absolute path with links and dots resolved and throws if the page does
    // not exist, so the page's presence is checked too.
    const std::string own =
        "file://" + std::filesystem::canonical(ROADCREW_ASSETS_DIR "/docs/privacy.html").string();
    for (const Case& c :
         {Case{"the game's own page", std::nullopt, own},
          Case{"a web page", "https://roadcrew.example/privacy", "https://roadcrew.example/privacy"}}) {
        SCOPED_TRACE(c.what);
        LevelSession session("Sample");
        UserConsent& consent = session.Get<UserConsent>("/Canvas/ConsentPopup");
        if (c.policy)
            consent.Class().FindField("policy")->set(consent, {*c.policy});
        consent.PrivacyPolicy();
        EXPECT_EQ(Device::RequestedLinks(), std::vector<std::string>{c.opened});
        EXPECT_TRUE(session.At("/Canvas/ConsentPopup").ActiveSelf());
        EXPECT_EQ(Preferences::GetInt(UserConsent::kKey, 0), 0) << "reading it is no consent";
    }
}
