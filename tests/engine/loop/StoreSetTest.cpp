// The Application's stores: one per type, destroyed after the scenes and newest first.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/loop/Application.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/testing/TestDriver.h"

namespace {

std::vector<std::string> g_trace; // test-only: outlives the Applications it watches

struct Older {
    ~Older() { g_trace.push_back("older"); }
    int value = 0;
};
struct Newer {
    ~Newer() {
        // An older store is still there while a newer one goes.
        g_trace.push_back("newer sees older " + std::to_string(engine::ApplicationStore<Older>().value));
    }
};

/// Reaches a store while its object is destroyed at the end of the run.
class Reporter final : public engine::Behaviour {
protected:
    void OnDestroy() override {
        g_trace.push_back("object sees older " + std::to_string(engine::ApplicationStore<Older>().value));
    }
};

TEST(StoreSet, StoresGoAfterTheScenesNewestFirst) {
    g_trace.clear();
    {
        engine::testing::TestDriver driver;
        engine::ApplicationStore<Older>().value = 7;
        engine::ApplicationStore<Newer>();
        EXPECT_EQ(&engine::ApplicationStore<Older>(), driver.App().Stores().Find<Older>()) << "one per type";
        EXPECT_EQ(driver.App().Stores().Count(), 2u);
        engine::SceneObject::Create("reporter")->AddComponent<Reporter>();
    }
    EXPECT_EQ(g_trace, (std::vector<std::string>{"object sees older 7", "newer sees older 7", "older"}));
}

/// One store type per number, so a set can be filled past its lookup table.
template <size_t N>
struct Numbered {
    size_t value = N;
};

template <size_t... N>
bool EachFindsItsOwn(engine::StoreSet& set, std::index_sequence<N...>) {
    (set.Get<Numbered<N>>(), ...);
    return ((set.Find<Numbered<N>>() && set.Find<Numbered<N>>()->value == N) && ...);
}

TEST(StoreSet, EveryTypeIsFoundPastTheLookupTableAndGoneAfterClear) {
    engine::StoreSet set;
    EXPECT_EQ(set.Find<Numbered<0>>(), nullptr);
    EXPECT_TRUE(EachFindsItsOwn(set, std::make_index_sequence<600>{}));
    EXPECT_EQ(set.Count(), 600u);
    set.Clear();
    EXPECT_EQ(set.Find<Numbered<0>>(), nullptr);
    EXPECT_EQ(set.Find<Numbered<599>>(), nullptr);
    set.Get<Numbered<599>>().value = 1;
    EXPECT_EQ(set.Find<Numbered<599>>()->value, 1u) << "made again after a clear";
    EXPECT_EQ(set.Find<Numbered<0>>(), nullptr);
}

struct Shared {
    int value = 0;
};

TEST(StoreSet, EachSetFindsItsOwnObjectWhereverItsTableHoldsTheType) {
    // `crowded` fills its table before the type comes, so the type ends past it and the table slot where `plain`
    // keeps it holds another type there: asking the two sets in turn must never hand one the other's object.
    engine::StoreSet plain;
    engine::StoreSet crowded;
    EXPECT_TRUE(EachFindsItsOwn(crowded, std::make_index_sequence<600>{}));
    plain.Get<Shared>().value = 1;
    crowded.Get<Shared>().value = 2;
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(plain.Get<Shared>().value, 1) << "round " << round;
        EXPECT_EQ(crowded.Get<Shared>().value, 2) << "round " << round;
        EXPECT_EQ(crowded.Find<Numbered<0>>()->value, 0u) << "round " << round;
        EXPECT_EQ(plain.Find<Numbered<0>>(), nullptr) << "round " << round;
    }
    plain.Clear();
    EXPECT_EQ(plain.Find<Shared>(), nullptr) << "gone from the set cleared";
    EXPECT_EQ(crowded.Get<Shared>().value, 2) << "still in the other";
    EXPECT_EQ(plain.Get<Shared>().value, 0) << "made anew";
    EXPECT_EQ(plain.Count(), 1u);
}

std::atomic<int> g_contendedLive{0}; // test-only: counts the copies the racing threads made and dropped

/// Made by several threads at once; only its count is shared, so the losers' copies may die at the same time.
struct Contended {
    Contended() { ++g_contendedLive; }
    ~Contended() { --g_contendedLive; }
};

TEST(StoreSet, ThreadsAskingAtOnceShareOneObject) {
    engine::StoreSet set;
    std::atomic<bool> go{false};
    std::vector<Contended*> seen(8);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&, i] {
            while (!go) std::this_thread::yield();
            seen[i] = &set.Get<Contended>();
        });
    go = true;
    for (auto& t : threads) t.join();
    for (Contended* s : seen) EXPECT_EQ(s, set.Find<Contended>());
    EXPECT_EQ(set.Count(), 1u);
    EXPECT_EQ(g_contendedLive.load(), 1) << "the copies of the threads that lost the race are destroyed";
    set.Clear();
    EXPECT_EQ(g_contendedLive.load(), 0);
}

} // namespace
