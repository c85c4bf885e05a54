// Delayed actions: due ticks, first scheduling wins, run order, entries made during a run, destroyed actors.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/testing/TestDriver.h"
#include "tests/support/LogCapture.h"
#include "world/ecs/DelayActionManager.h"
#include "world/ecs/EcsContexts.h"
#include "world/ecs/Entities.h"
#include "world/ecs/Entity.h"

namespace {

// Checks when scheduled callbacks run and which of them run at all. A test registers callbacks
// under keys built from an object's address and a number, moves the tick on with Runs, and
// compares the strings the callbacks left in `ran` with the expected sequence. SetUp creates and
// initializes the manager before each test, and Manager() then reaches it through Instance(). The
// last test replaces hand-written expectations with a simple model that is driven by the same
// random steps.
class DelayActionTest : public ::testing::Test {
protected:
    DelayActionManager& Manager() { return DelayActionManager::Instance(); }
    void SetUp() override {
        DelayActionManager::CreateInstance();
        Manager().Initialize();
    }
    /// Runs the manager `n` times, as the driver does before each world tick.
    void Runs(int n) {
        for (int i = 0; i < n; ++i) Manager().Execute();
    }
    // The callback owns its copy of the text but reaches `ran` through `this`, so it may only run
    // while the fixture is alive.
    ActionDelegate Note(std::string text) {
        return [this, text = std::move(text)]() mutable { ran.push_back(text); };
    }

    engine::testing::TestDriver driver;
    std::vector<std::string> ran;
    // Only the addresses matter, as four distinct objects to build keys from; the values are not
    // read.
    int owners[4]{};
};

// `runsBeforeIt` counts the run in which the callback fires as well: 15 means fourteen silent runs
// and then the one that runs it.
struct DueCase {
    const char* name;
    int32_t delay;
    int runsBeforeIt;
};

class DelayDue : public DelayActionTest, public ::testing::WithParamInterface<DueCase> {};

// With the tick at 3, a delay of 15 is due at 18, the fifteenth run from here. Starting away from
// 0 shows that the delay counts from the moment of scheduling, not from the start of the world.
TEST_P(DelayDue, AnEntryRunsInTheFirstRunThatReachesItsDueTick) {
    const DueCase& c = GetParam();
    Runs(3); // a world already ticking: the entry is made with the tick reading 3
    Manager().AddDelayAction(DelayActionKey::Of(&owners[0], 1), Note("x"), c.delay);
    // For the rows with 1 this is Runs(0), which does nothing, so the check below looks at the
    // moment right after scheduling: even a zero delay must not call back at once.
    Runs(c.runsBeforeIt - 1);
    EXPECT_TRUE(ran.empty());
    Runs(1);
    EXPECT_EQ(ran, std::vector<std::string>{"x"});
}

// Zero and negative delays expect the same as a delay of 1: the next run. The lambda turns each
// row's name into the test's suffix, so names must be unique and made of characters gtest accepts.
INSTANTIATE_TEST_SUITE_P(Cases, DelayDue,
                         ::testing::Values(DueCase{"Zero", 0, 1}, DueCase{"Negative", -5, 1}, DueCase{"One", 1, 1},
                                           DueCase{"Fifteen", 15, 15}),
                         [](const auto& info) { return std::string(info.param.name); });

// The rows fit 30 ticks a second with the fraction dropped: 0.05 s is 1.5 ticks and gives 1, and
// 0.01 s is 0.3 ticks and gives 0, which still means the next run.
TEST_F(DelayActionTest, SecondsTurnIntoTicksAsTheTickClockRounds) {
    const struct {
        float seconds;
        int32_t ticks;
    } cases[] = {{0.5f, 15}, {0.05f, 1}, {0.01f, 0}, {0.1f, 3}, {1.0f, 30}};
    for (const auto& c : cases) {
        Manager().Initialize();
        // Without this the string from the row before would fail the check for an empty list.
        ran.clear();
        // A float delay is taken as seconds, while the integer delays elsewhere count ticks, so
        // the argument's type matters here.
        Manager().AddDelayAction(DelayActionKey::Of(&owners[0], 1), Note("x"), c.seconds);
        Runs(c.ticks > 0 ? c.ticks - 1 : 0);
        EXPECT_TRUE(ran.empty()) << c.seconds;
        Runs(1);
        EXPECT_EQ(ran.size(), 1u) << c.seconds;
    }
}

// "second" asks for an earlier tick under a key already pending and is dropped; it neither
// replaces "first" nor pulls it forward from the second run. The third call shares the number 7
// but has another object, so its key is different.
TEST_F(DelayActionTest, TheFirstSchedulingOfAKeyWinsAndDistinctKeysBothRun) {
    const DelayActionKey key = DelayActionKey::Of(&owners[0], 7);
    EXPECT_EQ(Manager().AddDelayAction(key, Note("first"), 2), key);
    Manager().AddDelayAction(key, Note("second"), 1);
    Manager().AddDelayAction(DelayActionKey::Of(&owners[1], 7), Note("other object"), 1);
    Runs(1);
    EXPECT_EQ(ran, std::vector<std::string>{"other object"});
    Runs(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"other object", "first"}));
    EXPECT_EQ(Manager().GetPendingCount(), 0u);
}

TEST_F(DelayActionTest, EntriesDueTogetherRunInTheOrderMadeAndNewOnesWaitForTheNextRun) {
    struct Owner {
        DelayActionManager* manager;
        std::vector<std::string>* ran;
        int count = 0;
        void Again() {
            ran->push_back("again" + std::to_string(++count));
            // The zero delay is asked for in the middle of a run and must land in the next one,
            // otherwise all three calls would happen at once. Scheduling itself again works
            // because a running entry has already given up its place.
            if (count < 3) manager->AddDelayAction<&Owner::Again>(this, 0);
        }
    } owner{&Manager(), &ran};
    Manager().AddDelayAction(DelayActionKey::Of(&owners[0], 1), Note("a"), 1);
    Manager().AddDelayAction<&Owner::Again>(&owner, 1);
    Manager().AddDelayAction(DelayActionKey::Of(&owners[2], 1), Note("b"), 1);
    Runs(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "again1", "b"})) << "rescheduled with 0: not in the same run";
    // One "again" for each run; the third call finds count at 3 and schedules nothing more.
    Runs(2);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "again1", "b", "again2", "again3"}));
}

TEST_F(DelayActionTest, AnEntryRemovedByAnEarlierOneOfTheSameRunDoesNotRunAndAThrowDoesNotStopTheRun) {
    LogCapture log;
    const DelayActionKey second = DelayActionKey::Of(&owners[1], 1);
    Manager().AddDelayAction(DelayActionKey::Of(&owners[0], 1), [&] {
        // `second` is due in this very run and still waits its turn, so a run has to notice
        // removals made after it began.
        Manager().RemoveDelayAction(second);
        // Thrown after the removal so one callback tests both: the message must reach the log, and
        // "last" must still run.
        throw std::runtime_error("bad row");
    }, 1);
    Manager().AddDelayAction(second, Note("removed"), 1);
    Manager().AddDelayAction(DelayActionKey::Of(&owners[2], 1), Note("last"), 1);
    Runs(1);
    EXPECT_EQ(ran, std::vector<std::string>{"last"});
    EXPECT_TRUE(log.Contains("bad row"));
}

TEST_F(DelayActionTest, InsideItsOwnCallbackAnEntryIsNoLongerPending) {
    const DelayActionKey self = DelayActionKey::Of(&owners[0], 1);
    // Both start at values the test does not expect, so the checks also fail if the callback is
    // never called.
    size_t pendingSeen = 99;
    bool selfSeen = true;
    Manager().AddDelayAction(self, [&] {
        pendingSeen = Manager().GetPendingCount();
        selfSeen = Manager().HasDelayAction(self);
    }, 1);
    Manager().AddDelayAction(DelayActionKey::Of(&owners[1], 1), Note("later"), 4);
    Runs(1);
    EXPECT_EQ(pendingSeen, 1u) << "only the later entry";
    EXPECT_FALSE(selfSeen);
    EXPECT_EQ(Manager().GetPendingCount(), 1u);
}

TEST_F(DelayActionTest, ClearDropsEveryPendingEntry) {
    Manager().AddDelayAction(DelayActionKey::Of(&owners[0], 1), Note("x"), 1);
    Manager().AddDelayAction(DelayActionKey::Of(&owners[1], 1), Note("y"), 5);
    Manager().Clear();
    // Ten runs pass both due ticks, 1 and 5, so an entry that survived the clear would show.
    Runs(10);
    EXPECT_TRUE(ran.empty());
}

TEST_F(DelayActionTest, AnEntryForADestroyedEntityNeverReachesTheObjectsNextUser) {
    EcsContexts contexts;
    Entities& entities = contexts.GetEntities();
    Entity* monster = entities.CreateEntity();
    // The key is the pooled object itself, as a component's own action would be.
    const DelayActionKey key = DelayActionKey::Of(monster, 1);
    // The lambda keeps a raw pointer, and the handle passed below ties the entry to this entity.
    // If the entry ran after the object was reused, it would read the new entity's guid and report
    // "hit ends for 1".
    Manager().AddDelayAction(key, [&, monster] { ran.push_back("hit ends for " + std::to_string(monster->Guid())); },
                             3, monster->Handle());
    entities.DestroyEntity(monster->Guid());
    Entity* summon = entities.CreateEntity();
    // The rest proves something only if the address, and so the key, is the same; hence an assert
    // that stops the test.
    ASSERT_EQ(summon, monster) << "the same object now serves another entity";

    // The new user's own scheduling under the same key is not blocked by the stale entry.
    Manager().AddDelayAction(key, [&, summon] { ran.push_back("new " + std::to_string(summon->Guid())); }, 1,
                             summon->Handle());
    // Three runs also reach the destroyed monster's due tick, so its entry gets its chance and
    // must stay silent. The summon is the store's second entity, hence guid 1.
    Runs(3);
    EXPECT_EQ(ran, std::vector<std::string>{"new 1"});
}

// "cleared" was due in the same run as the callback that clears, so the run must not go on with
// entries it had already found due. What is scheduled after the clear survives it but waits for
// the next run, despite its zero delay.
TEST_F(DelayActionTest, AClearInsideACallbackEndsTheRunAndWhatItSchedulesAfterwardsWaits) {
    Manager().AddDelayAction(DelayActionKey::Of(&owners[0], 1), [&] {
        ran.push_back("clear");
        Manager().Clear();
        Manager().AddDelayAction(DelayActionKey::Of(&owners[3], 1), Note("after clear"), 0);
    }, 1);
    Manager().AddDelayAction(DelayActionKey::Of(&owners[1], 1), Note("cleared"), 1);
    Runs(1);
    EXPECT_EQ(ran, std::vector<std::string>{"clear"});
    EXPECT_EQ(Manager().GetPendingCount(), 1u);
    Runs(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"clear", "after clear"}));
}

// Reusing a slot must not change the order: "d" takes the place freed between "a" and "c", yet
// runs after "c" because it was made later.
TEST_F(DelayActionTest, ACallbackSlotFreedByARemovalOrARunServesTheNextEntryWithoutDisturbingTheOthers) {
    Manager().AddDelayAction(DelayActionKey::Of(&owners[0], 1), Note("a"), 1);
    const DelayActionKey removed = DelayActionKey::Of(&owners[1], 1);
    Manager().AddDelayAction(removed, Note("removed"), 1);
    Manager().AddDelayAction(DelayActionKey::Of(&owners[2], 1), [&] {
        ran.push_back("c");
        // Scheduled into the slot this very entry just left.
        Manager().AddDelayAction(DelayActionKey::Of(&owners[2], 2), Note("c again"), 1);
    }, 1);
    Manager().RemoveDelayAction(removed);
    // Takes the removed entry's slot, yet runs after the entries made before it.
    Manager().AddDelayAction(DelayActionKey::Of(&owners[3], 1), Note("d"), 1);
    EXPECT_EQ(Manager().GetPendingCount(), 3u);
    Runs(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "c", "d"}));
    Runs(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "c", "d", "c again"}));
    EXPECT_EQ(Manager().GetPendingCount(), 0u);
}

TEST_F(DelayActionTest, WithManyKeysPendingEachIsKnownAndStillWinsFirstAfterOthersLeave) {
    // Far more keys than the key index starts with, so it grows while they come and loses cells as they go.
    int targets[300]{};
    // The loop variable must be a reference: the key is the element's address, and a copy would
    // give no lasting one.
    for (int& t : targets) Manager().AddDelayAction(DelayActionKey::Of(&t, 1), Note("first"), 2);
    for (int i = 0; i < 300; i += 2) Manager().RemoveDelayAction(DelayActionKey::Of(&targets[i], 1));
    // Brings the tick to 1 without running anything, as the entries are due at 2. Those added
    // below with delay 1 are then due at 2 as well, so a single run settles everything.
    Runs(1);
    int known = 0;
    for (int i = 0; i < 300; ++i) {
        const DelayActionKey key = DelayActionKey::Of(&targets[i], 1);
        known += Manager().HasDelayAction(key) ? 1 : 0;
        EXPECT_EQ(Manager().HasDelayAction(key), i % 2 == 1) << i;
        // Odd targets are still pending, so "second" must be refused; even ones were removed, so
        // "new" must be accepted. That gives 150 of each accepted label and no "second".
        Manager().AddDelayAction(key, Note(i % 2 == 1 ? "second" : "new"), 1);
    }
    EXPECT_EQ(known, 150);
    Runs(1);
    EXPECT_EQ(std::count(ran.begin(), ran.end(), "first"), 150);
    EXPECT_EQ(std::count(ran.begin(), ran.end(), "new"), 150);
    EXPECT_EQ(std::count(ran.begin(), ran.end(), "second"), 0) << "a pending key keeps its first scheduling";
    EXPECT_EQ(Manager().GetPendingCount(), 0u);
}

// Random scheduling, removal and runs over a few dozen keys (many sharing an object, so their index cells
// collide), checked against a plain list after every step: which keys are pending, and what each run runs.
TEST_F(DelayActionTest, RandomSchedulingRemovalAndRunsAgreeWithAPlainList) {
    // One pending entry of the model. The list stays in the order of making, which is also the
    // order expected of entries due together.
    struct Expected {
        DelayActionKey key;
        int32_t due;
        int label;
    };
    std::vector<Expected> model;
    std::vector<int> ranLabels, expectedLabels;
    int objects[6]{};
    // A fixed seed, so a failure comes back at the same step in the same build.
    uint32_t seed = 12345;
    const auto next = [&](uint32_t bound) {
        seed = seed * 1103515245u + 12345u;
        // The low bits of such a generator repeat after short cycles, and the small bounds used
        // here would pick out just those, so the lowest eight are dropped. The multiplication
        // above wraps, which is well defined for unsigned numbers.
        return (seed >> 8) % bound;
    };
    int label = 0;
    int32_t tick = 0;
    for (int step = 0; step < 4000; ++step) {
        const DelayActionKey key = DelayActionKey::Of(&objects[next(6)], next(8));
        const auto pending = std::find_if(model.begin(), model.end(), [&](const Expected& e) { return e.key == key; });
        // Two of four cases schedule, one removes and one runs, so the list fills up often enough
        // for keys to be asked for twice.
        switch (next(4)) {
            case 0:
            case 1: {
                const int32_t delay = static_cast<int32_t>(next(5));
                // A label is used up even when the key is pending. Should the refused callback run
                // anyway, its number would appear in no expected list.
                const int mine = label++;
                Manager().AddDelayAction(key, [&ranLabels, mine] { ranLabels.push_back(mine); }, delay);
                // The model's form of the rule that 0 acts as 1: at tick 7, delays 0 and 1 are
                // both due at 8, and delay 4 at 11.
                if (pending == model.end()) model.push_back({key, tick + std::max(delay, 1), mine});
                break;
            }
            case 2:
                Manager().RemoveDelayAction(key);
                // The check is needed because erasing end() is undefined; removing an unknown key
                // must simply do nothing in the manager.
                if (pending != model.end()) model.erase(pending);
                break;
            default:
                // The model's tick moves first, so `due <= tick` below selects what this Execute
                // should have run.
                ++tick;
                Manager().Execute();
                for (const Expected& e : model)
                    if (e.due <= tick) expectedLabels.push_back(e.label);
                std::erase_if(model, [&](const Expected& e) { return e.due <= tick; });
                // Compares everything run since the start, so order counts as well as content.
                ASSERT_EQ(ranLabels, expectedLabels) << "step " << step;
        }
        ASSERT_EQ(Manager().GetPendingCount(), model.size()) << "step " << step;
        // Asks for all 48 keys, not only the one just used, so an index cell disturbed by another
        // key's removal is caught at the step that did it.
        for (int o = 0; o < 6; ++o)
            for (uint32_t a = 0; a < 8; ++a) {
                const DelayActionKey probe = DelayActionKey::Of(&objects[o], a);
                const bool expected = std::any_of(model.begin(), model.end(), [&](const Expected& e) { return e.key == probe; });
                ASSERT_EQ(Manager().HasDelayAction(probe), expected) << "step " << step << ", key " << o << "." << a;
            }
    }
}

} // namespace
