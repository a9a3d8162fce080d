/*
 * Runs ads by the clock alone: requests are logged with their time, and an ad is just a record of
 * when it ends. One service is shared by the whole program and replaced for each engine run.
 * Instance ties it to the current engine's frames, and Advance, run as a frame task, finishes
 * initialising, ends the ad that is due and calls the subscribers. The overlay sends presses and
 * dismissals to Close.
 */
#include "engine/services/AdService.h"

#include "engine/core/Engine.h"
#include "engine/core/Guard.h"
#include "engine/core/StaticState.h"
#include "engine/device/Device.h"
#include "engine/device/Screen.h"
#include "engine/io/StateDump.h"

#include <limits>

namespace {

struct ServiceRun
{
    AdService service;
    Engine* engine = nullptr; // the run whose frames drive it
};

ServiceRun& Run()
{
    static ServiceRun run;
    return run;
}

} // namespace

// A full-screen ad covers the UI; a press reaches only its close control.
class AdOverlay final : public ScreenOverlay
{
public:
    bool Covering() const override { return AdService::Instance().IsCovering(); }
    void Press(glm::vec2 position) override
    {
        AdService& ads = AdService::Instance();
        if (ads.CloseControlContains(position.x, position.y))
            ads.Close();
    }
    void Dismiss() override { AdService::Instance().Close(); }
};

// Every engine run starts with a fresh service that knows nothing of the last.
void AdService::Register()
{
    // Static, so the address handed over stays valid after Register returns.
    static AdOverlay overlay;
    ScreenOverlay::Use(&overlay);
    StaticState::Register([] {
        Run().service = AdService{};
        // Clearing the engine as well makes the next Instance call add a frame task to the new
        // run; without it the fresh service would never advance.
        Run().engine = nullptr;
    });
    StateDump::AddSection("ads", [] { return Run().service.Dump(); });
}

// The frame task is added by the first call made while an engine exists, and only once a run. The
// task looks the service up through Run each time, so it holds no reference of its own.
AdService& AdService::Instance()
{
    ServiceRun& run = Run();
    if (!run.engine && Engine::Exists()) {
        run.engine = &Engine::Current();
        run.engine->AddFrameTask([] { Run().service.Advance(); });
    }
    return run.service;
}

// Unscaled time lets an ad run its course while game time is slowed or stopped. With no engine the
// time is 0.
double AdService::Now() const
{
    return Engine::Exists() ? Engine::Current().Clock().unscaled_time : 0.0;
}

void AdService::Record(std::string what, std::optional<int> placement)
{
    requests.push_back({Now(), std::move(what), placement});
}

// Consent changes only the log entry. Success is not announced here: Advance raises it once the
// wait is over, and a second call before then starts the wait again.
void AdService::Initialise(bool user_consent)
{
    Record(user_consent ? "initialise with consent" : "initialise without consent");
    if (initialising == Initialising::Succeeds)
        initialised_at = Now() + kInitialiseSeconds;
}

void AdService::ShowInterstitial(int placement)
{
    Record("interstitial", placement);
    // One ad shows at a time; a request made meanwhile is logged but not queued.
    if (!showing)
        showing = Showing{false, Now() + kInterstitialSeconds};
}

void AdService::LoadRewardedVideo(int placement)
{
    Record("load video", placement);
}

void AdService::ShowRewardedVideo(int placement)
{
    Record("video", placement);
    PlayVideo();
}

void AdService::PlayAwardVideo()
{
    Record("award video");
    PlayVideo();
}

void AdService::PlayVideo()
{
    if (showing)
        return;
    switch (videos) {
    case Videos::Complete:
        showing = Showing{true, Now() + kVideoSeconds};
        break;
    case Videos::AtOnce:
        showing = Showing{true, Now()}; // ends at the end of this frame
        break;
    case Videos::Never:
        // Advance can never reach an infinite end time, so only Close ends this one.
        showing = Showing{true, std::numeric_limits<double>::infinity()}; // until closed, unpaid
        break;
    }
}

void AdService::ShowBanner(int placement)
{
    Record("banner", placement);
    banner = true;
}

void AdService::HideBanner()
{
    Record("hide banner");
    banner = false;
}

bool AdService::RateUs()
{
    Record("rate us");
    // With no link set, the answer is false and nothing is opened.
    return !rate_us_link.empty() && Device::OpenLink(rate_us_link);
}

void AdService::MoreGames()
{
    Record("more games");
    Device::OpenLink(more_games_link);
}

// A handler added after initialising has finished is not called for it; it waits for the next time
// the event is raised.
void AdService::OnInitialised(Component& subscriber, std::function<void()> handler)
{
    on_initialised.push_back({subscriber, std::move(handler)});
}

void AdService::OnInitialisedForTheRun(std::function<void()> handler)
{
    // There is no component to outlive here, so the flag is what keeps Raise from dropping the
    // entry as dead.
    on_initialised.push_back({nullptr, std::move(handler), true});
}

void AdService::OnRewardedVideoCompleted(Component& subscriber, std::function<void()> handler)
{
    on_video_completed.push_back({subscriber, std::move(handler)});
}

void AdService::CancelRewardedVideoCompleted(const Component& subscriber)
{
    std::erase_if(on_video_completed,
                  [&](const Subscription& s) { return s.subscriber.Get() == &subscriber; });
}

// Entries whose component is gone are dropped first. The rest run from a copy, so subscribing or
// cancelling inside a handler alters the list for the next raise only. Get is asked again before
// each call, because an earlier handler may have destroyed a later subscriber.
void AdService::Raise(std::vector<Subscription>& subscriptions)
{
    std::erase_if(subscriptions, [](const Subscription& s) { return !s.for_the_run && !s.subscriber; });
    const std::vector<Subscription> now = subscriptions; // a handler may subscribe more
    for (const Subscription& s : now) {
        if (Component* subscriber = s.subscriber.Get())
            RunGuarded(*subscriber, "ad service event", s.handler);
        else if (s.for_the_run)
            s.handler();
    }
}

bool AdService::CloseControlContains(float x, float y) const
{
    const glm::vec2 screen = Screen::Size();
    // On a screen 1280 wide the control spans x from 1160 and y up to 120.
    return showing && x >= screen.x - 120 && y <= 120; // the top right corner, as ads put it
}

// The completion handlers are not raised here, so a video closed early pays nothing.
void AdService::Close()
{
    if (!showing)
        return;
    Record(showing->video ? "video closed early" : "interstitial closed");
    showing.reset();
}

void AdService::Advance()
{
    const double now = Now();
    if (initialised_at && now >= *initialised_at) {
        // Cleared before the handlers run, so the event is raised once and a handler that
        // initialises again keeps its new time.
        initialised_at.reset();
        initialised = true;
        Raise(on_initialised);
    }
    if (showing && now >= showing->ends) {
        // Read before the reset, which destroys the record; an interstitial ends with no event and
        // no log entry.
        const bool paid = showing->video;
        showing.reset(); // a handler may show the next one
        if (paid) {
            Record("video completed");
            Raise(on_video_completed);
        }
    }
}

nlohmann::json AdService::Dump() const
{
    nlohmann::json list = nlohmann::json::array();
    for (const Request& r : requests) {
        nlohmann::json entry = {{"time", r.time}, {"request", r.what}};
        // The key is left out for requests made without a placement, such as the award video.
        if (r.placement)
            entry["placement"] = *r.placement;
        list.push_back(std::move(entry));
    }
    return {{"requests", list}, {"initialised", initialised}, {"banner", banner}, {"covering", IsCovering()}};
}
