// The UI event bus: subscriptions by handler identity, notification order and clearing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/TestDriver.h"
#include "ui/framework/UiEventManager.h"

namespace {

// An event type passes itself to its UiEvent base, and the bus keeps one event object per type,
// made on demand, carrying payload and observers. Handlers come in two forms, one taking the event
// and one taking nothing, and both are wrapped in callbacks compared by object and method. The
// tests subscribe small Screen objects that write to one shared log, raise the event and read the
// order from that log. The last two change the subscriptions from inside a running notification.
class GuildEnterEvent : public UiEvent<GuildEnterEvent> {
public:
    bool IsEnter = false;
    GuildEnterEvent& SetEnter(bool enter) {
        IsEnter = enter;
        return *this;
    }
    void Notify() override { NotifyObservers(); }
};

// Writes its name and what it received to a log it does not own, so the order across several
// screens can be read from one list.
struct Screen {
    std::vector<std::string>* log;
    std::string name;
    void OnEnter(GuildEnterEvent& e) { log->push_back(name + (e.IsEnter ? ":in" : ":out")); }
    void OnPing() { log->push_back(name + ":ping"); }
};

class UiEventBusTest : public ::testing::Test {
protected:
    // The tests count on a bus without events from earlier tests; one of them checks that
    // HasEvent() is false after calls that must not create the event.
    void SetUp() override { UiEventManager::CreateInstance(); }
    UiEventManager& Bus() { return UiEventManager::Instance(); }
    // Builds a new callback on each call. Removing with a second one therefore works only because
    // callbacks match by object and method, not by their own address.
    static UiEventCallback<void(GuildEnterEvent&)> Enter(Screen& s) {
        return UiEventCallback<void(GuildEnterEvent&)>::Of(&s, &Screen::OnEnter);
    }
    static UiEventCallback<void()> Ping(Screen& s) { return UiEventCallback<void()>::Of(&s, &Screen::OnPing); }
    engine::testing::TestDriver driver;
    std::vector<std::string> log;
    Screen a{&log, "a"}, b{&log, "b"};
};

TEST_F(UiEventBusTest, RaisingReachesSubscribersInOrderWithThePayload) {
    Bus().AddObserver<GuildEnterEvent>(Enter(a));
    Bus().AddObserver<GuildEnterEvent>(Ping(b));
    // SetEnter() returns the event itself, so the payload is in place before the observers run.
    Bus().GetUiEvent<GuildEnterEvent>().SetEnter(true).Notify();
    EXPECT_EQ(log, (std::vector<std::string>{"a:in", "b:ping"}));
}

TEST_F(UiEventBusTest, SameHandlerTwiceRunsTwiceAndOneRemoveDropsOne) {
    Bus().AddObserver<GuildEnterEvent>(Enter(a));
    Bus().AddObserver<GuildEnterEvent>(Enter(a));
    // Raises the event without touching the payload, so IsEnter keeps its default of false and the
    // handler logs "a:out".
    Bus().SetUiEventNotify<GuildEnterEvent>();
    EXPECT_EQ(log.size(), 2u);
    Bus().RemoveObserver<GuildEnterEvent>(Enter(a)) ;
    log.clear();
    Bus().SetUiEventNotify<GuildEnterEvent>();
    EXPECT_EQ(log, (std::vector<std::string>{"a:out"}));
}

TEST_F(UiEventBusTest, RemovalMatchesObjectMethodAndForm) {
    Bus().AddObserver<GuildEnterEvent>(Enter(a));
    Bus().AddObserver<GuildEnterEvent>(Ping(a));
    // Same method on another object, so it must not match the subscription of a. The removal after
    // it names the right object and the form without arguments, which leaves only Enter(a).
    Bus().RemoveObserver<GuildEnterEvent>(Enter(b));
    Bus().RemoveObserver<GuildEnterEvent>(Ping(a));
    Bus().SetUiEventNotify<GuildEnterEvent>();
    EXPECT_EQ(log, (std::vector<std::string>{"a:out"}));
}

TEST_F(UiEventBusTest, UnusedTypesAndUnknownCallbacksDoNothing) {
    Bus().RemoveObserver<GuildEnterEvent>(Enter(a));
    Bus().SetUiEventNotify<GuildEnterEvent>();
    EXPECT_FALSE(Bus().HasEvent<GuildEnterEvent>()) << "neither call makes the event";
    // Unlike the two calls above, GetUiEvent() creates the event, and notifying it without
    // observers does nothing.
    Bus().GetUiEvent<GuildEnterEvent>().Notify();
    EXPECT_TRUE(Bus().HasEvent<GuildEnterEvent>());
    EXPECT_TRUE(log.empty());
}

TEST_F(UiEventBusTest, ClearEndsEverySubscription) {
    Bus().AddObserver<GuildEnterEvent>(Enter(a));
    GuildEnterEvent* before = &Bus().GetUiEvent<GuildEnterEvent>();
    Bus().Clear();
    // Fetches the event anew after the clear instead of using the earlier pointer; it has to come
    // back without observers.
    Bus().GetUiEvent<GuildEnterEvent>().SetEnter(true).Notify();
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(Bus().GetUiEvent<GuildEnterEvent>().Observers().empty());
    (void)before;
}

TEST_F(UiEventBusTest, ObserverRemovingItselfDuringNotifySkipsTheNextInThatPass) {
    Screen c{&log, "c"};
    struct SelfRemover {
        UiEventManager* bus;
        std::vector<std::string>* log;
        void Run() {
            log->push_back("self");
            bus->RemoveObserver<GuildEnterEvent>(UiEventCallback<void()>::Of(this, &SelfRemover::Run));
        }
    } remover{&Bus(), &log};
    Bus().AddObserver<GuildEnterEvent>(UiEventCallback<void()>::Of(&remover, &SelfRemover::Run));
    Bus().AddObserver<GuildEnterEvent>(Ping(b));
    Bus().AddObserver<GuildEnterEvent>(Ping(c));
    Bus().SetUiEventNotify<GuildEnterEvent>();
    // With self, b and c subscribed, the removal at position 0 moves b into that place while the
    // pass goes on to position 1, which is now c. So b misses this pass but is still subscribed,
    // as the next one shows.
    EXPECT_EQ(log, (std::vector<std::string>{"self", "c:ping"}));
    log.clear();
    Bus().SetUiEventNotify<GuildEnterEvent>();
    EXPECT_EQ(log, (std::vector<std::string>{"b:ping", "c:ping"}));
}

TEST_F(UiEventBusTest, ClearDuringANotificationIsSafe) {
    struct Clearer {
        UiEventManager* bus;
        void Run() { bus->Clear(); }
    } clearer{&Bus()};
    // Subscribed first, so the bus is emptied before the pass reaches a; the empty log shows that
    // a is not called any more.
    Bus().AddObserver<GuildEnterEvent>(UiEventCallback<void()>::Of(&clearer, &Clearer::Run));
    Bus().AddObserver<GuildEnterEvent>(Ping(a));
    Bus().SetUiEventNotify<GuildEnterEvent>();
    EXPECT_TRUE(log.empty());
}

} // namespace
