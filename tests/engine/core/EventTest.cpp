/*
 * Checks that raising an event calls its subscribers in the order they subscribed, that cancelling
 * or destroying a subscriber removes it, and that a handler which throws does not keep the others
 * from hearing. Components in a TestScene stand as the subscribers, while their lambdas write to
 * locals that the assertions read afterwards.
 */
#include "engine/core/Event.h"
#include "engine/core/Engine.h"
#include "engine/reflect/Binder.h"
#include "tests/support/TestScene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdexcept>

using testing::ElementsAre;

namespace {
class Listener final : public Component
{
public:
    static void Bind(Binder<Listener>&) {}
};
} // namespace

TEST(Event, SubscribersHearEachRaiseInTheOrderTheySubscribed)
{
    TestScene t;
    Listener& a = t.Add<Listener>("A");
    Listener& b = t.Add<Listener>("B");
    Event<int, bool> shown("shown");
    std::vector<std::string> heard;
    // b subscribes first though a was added first, so the expected order can come only from
    // subscribing.
    shown.Subscribe(
        b, [&](int i, bool on) { heard.push_back("b " + std::to_string(i) + (on ? " on" : " off")); });
    shown.Subscribe(
        a, [&](int i, bool on) { heard.push_back("a " + std::to_string(i) + (on ? " on" : " off")); });
    shown.Raise(2, true);
    shown.Raise(0, false);
    EXPECT_THAT(heard, ElementsAre("b 2 on", "a 2 on", "b 0 off", "a 0 off"));
    shown.Cancel(b);
    heard.clear();
    shown.Raise(1, true);
    EXPECT_THAT(heard, ElementsAre("a 1 on"));
}

TEST(Event, ADestroyedSubscriberDropsOutAndAThrowingOneIsLoggedWithoutStoppingTheRest)
{
    TestScene t;
    Listener& gone = t.Add<Listener>("Gone");
    Listener& failing = t.Add<Listener>("Failing");
    Listener& kept = t.Add<Listener>("Kept");
    Event<> ended("ended");
    int gone_heard = 0, kept_heard = 0;
    ended.Subscribe(gone, [&] { ++gone_heard; });
    ended.Subscribe(failing, [] { throw std::runtime_error("no panel"); });
    ended.Subscribe(kept, [&] { ++kept_heard; });
    Engine::Current().Destroy(gone.Owner());
    t.Step(); // destroyed at the end of the frame
    // Three subscribed and one was destroyed. Failing still counts, as it has not thrown yet.
    EXPECT_EQ(ended.Subscribers(), 2u);
    ended.Raise();
    EXPECT_EQ(gone_heard, 0);
    EXPECT_EQ(kept_heard, 1);
    // The logged text joins the event's name, the subscriber's path and the exception's message.
    EXPECT_TRUE(t.log.HasErrorContaining("ended on /Failing: no panel"));
}
