#pragma once
#include "engine/core/Handle.h"

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

class Component;

// Our stand-in for the outside ad mediation service: one shared instance a run.
// It answers as the real one does, in time: initialising reports success after a
// short while; a shown rewarded video plays for a few seconds and then raises
// rewarded-video-completed; an interstitial or a video covers the screen and
// takes the pointer until it ends or its close control is pressed (closing a
// video early earns nothing). Every request is recorded for tests and dumps.
//
// Subscriptions belong to a component and end with it: a destroyed subscriber is
// never called. A handler that touches only process-wide state may instead be
// subscribed for the whole run. Events arrive on the main thread, during a frame.
class AdService
{
public:
    static constexpr double kInitialiseSeconds = 0.5;
    static constexpr double kVideoSeconds = 5;
    static constexpr double kInterstitialSeconds = 3;

    enum class Initialising
    {
        Succeeds,
        Never
    };
    enum class Videos
    {
        Complete, // after kVideoSeconds
        AtOnce,
        Never
    };

    struct Request
    {
        double time;
        std::string what; // "initialise", "interstitial", "load video", "video", "banner", "hide banner", ...
        std::optional<int> placement;
    };

    static AdService& Instance();
    static void Register(); // its reset and state-dump section; once a process

    // Headless scripts choose how the service answers.
    void SetInitialising(Initialising how) { initialising = how; }
    void SetVideos(Videos how) { videos = how; }

    void Initialise(bool user_consent);
    void ShowInterstitial(int placement);
    void LoadRewardedVideo(int placement);
    void ShowRewardedVideo(int placement);
    void ShowBanner(int placement);
    void HideBanner();
    // False when there is no rating page to open, or it cannot be opened.
    bool RateUs();
    void MoreGames();

    void OnInitialised(Component& subscriber, std::function<void()> handler);
    void OnInitialisedForTheRun(std::function<void()> handler);
    void OnRewardedVideoCompleted(Component& subscriber, std::function<void()> handler);
    void CancelRewardedVideoCompleted(const Component& subscriber);
    // The host activity's award ad: a rewarded video outside any placement,
    // whether or not the service has initialised.
    void PlayAwardVideo();

    bool IsCovering() const { return showing.has_value(); }
    bool BannerShown() const { return banner; }
    // The close control of the ad on screen, in screen pixels from the top left.
    bool CloseControlContains(float x, float y) const;
    void Close();

    const std::vector<Request>& Requests() const { return requests; }
    nlohmann::json Dump() const;

    std::string rate_us_link = "https://roadcrew.example/rate";
    std::string more_games_link = "https://roadcrew.example/games";

private:
    struct Subscription
    {
        Handle<Component> subscriber; // empty for the run's own
        std::function<void()> handler;
        bool for_the_run = false;
    };
    struct Showing
    {
        bool video;
        double ends;
    };

    void Advance();
    void PlayVideo();
    void Record(std::string what, std::optional<int> placement = std::nullopt);
    static void Raise(std::vector<Subscription>& subscriptions);
    double Now() const;

    Initialising initialising = Initialising::Succeeds;
    Videos videos = Videos::Complete;
    std::optional<double> initialised_at;
    bool initialised = false;
    std::optional<Showing> showing;
    bool banner = false;
    std::vector<Subscription> on_initialised;
    std::vector<Subscription> on_video_completed;
    std::vector<Request> requests;
};
