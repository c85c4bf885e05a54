// Animation state: event timelines fire once per pass whatever the step, completions per pass, queued entries
// taking over at the right time, time scales, delays and callbacks that change the state.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonData.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/MannequinFixture.h"

using namespace engine;

namespace {

/// What the callbacks of the entries it records saw.
struct Recorder {
    int completions = 0;
    int hits = 0;
    int steps = 0;
    int endSteps = 0; // "step" keyed at the end of swing carries int 2
    // One list for every entry this recorder watches, in the order the callbacks ran, so a test
    // can check the order between two animations and not just the counts.
    std::vector<std::string> log;

    // The callbacks keep a pointer to this recorder, so it has to stay where it is for as long as
    // the entry can still report. Several entries may be watched by one recorder; each log line
    // ends with the animation's name to tell them apart.
    void Watch(const TrackEntryPtr& entry) {
        entry->SetOnComplete([this](TrackEntry& e) {
            ++completions;
            log.push_back("complete " + e.GetAnimation().Name());
        });
        entry->SetOnEvent([this](TrackEntry& e, const Event& ev) {
            if (ev.name == "hit") ++hits;
            if (ev.name == "step") ++steps;
            // The keys at the start and the end of swing share the name "step", so the end one
            // counts in both steps and endSteps; only its int value separates them.
            if (ev.name == "step" && ev.intValue == 2) ++endSteps;
            log.push_back(ev.name + " " + e.GetAnimation().Name());
        });
    }
};

// One way of cutting the same 5.2 s into updates, with the counts expected afterwards. A new case
// must keep step times updates at 5.2, as in 0.65 * 8 or 1.3 * 4, or the expected counts no longer
// fit.
struct PassCase {
    const char* name;
    bool loop;
    float step;
    int updates;
    int completions, hits, steps, endSteps;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name on a failure;
// without it the parameter would be shown as raw bytes. It must stay in the namespace of its type.
void PrintTo(const PassCase& c, std::ostream* os) { *os << c.name; }

// swing (1 s): "step" at 0, "hit" (int 7) at 0.5, "step" (int 2) at 1. Every case plays 5.2 s.
const PassCase kPasses[] = {
    {"loop_ticks", true, 1.0f / 30, 156, 5, 5, 11, 5},
    {"loop_tenths", true, 0.1f, 52, 5, 5, 11, 5},
    {"loop_uneven", true, 0.65f, 8, 5, 5, 11, 5},
    {"loop_whole_seconds_and_rest", true, 1.3f, 4, 5, 5, 11, 5},
    {"loop_one_update", true, 5.2f, 1, 5, 5, 11, 5},
    {"once_ticks", false, 1.0f / 30, 156, 1, 1, 2, 1},
    {"once_one_update", false, 5.2f, 1, 1, 1, 2, 1},
};

class EventPasses : public ::testing::TestWithParam<PassCase> {};

// Looping for 5.2 s starts six passes and ends five: "step" fires 6 times at 0 and 5 times at the
// end, 11 in all, while "hit" fires 5 times because the sixth pass only reaches 0.2. Played once,
// the clip gives two steps, one hit and one completion however far the time runs on.
TEST_P(EventPasses, FireOncePerPass) {
    const PassCase& c = GetParam();
    auto data = fixtures::Mannequin();
    AnimationState state(data);
    Recorder r;
    r.Watch(state.SetAnimation(0, "swing", c.loop));
    for (int i = 0; i < c.updates; ++i) state.Update(c.step);
    EXPECT_EQ(r.completions, c.completions);
    EXPECT_EQ(r.hits, c.hits);
    EXPECT_EQ(r.steps, c.steps);
    EXPECT_EQ(r.endSteps, c.endSteps);
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Steps, EventPasses, ::testing::ValuesIn(kPasses),
                         [](const ::testing::TestParamInfo<PassCase>& info) { return std::string(info.param.name); });

// Each update ends exactly on a key or on the pass boundary, where a key could be missed or
// reported by two updates. At 1 s the end key comes first, then the completion, then the next
// pass's key at 0.
TEST(AnimationState, EventsAndCompletionsComeInTimeOrderAtAPassBoundary) {
    auto data = fixtures::Mannequin();
    AnimationState state(data);
    Recorder r;
    r.Watch(state.SetAnimation(0, "swing", true));
    state.Update(0.5f);
    state.Update(0.5f);
    state.Update(0.5f);
    EXPECT_EQ(r.log, (std::vector<std::string>{"step swing", "hit swing", "step swing", "complete swing",
                                               "step swing", "hit swing"}));
}

// Skeletons are made before their fight; the first events and completions a new one reports in the fight (a
// wave's monster from the pool swinging for the first time) must not grow its report lists then.
TEST(AnimationState, TheFirstReportsOfANewStateCostNoAllocation) {
    auto data = fixtures::Mannequin();
    AnimationState state(data);
    int reports = 0;
    const TrackEntryPtr entry = state.SetAnimation(0, "swing", true);
    entry->SetOnComplete([&](TrackEntry&) { ++reports; });
    entry->SetOnEvent([&](TrackEntry&, const Event&) { ++reports; });
    // Counting is switched on around the update alone, so building the state and setting the
    // callbacks are left out. The callbacks only raise an int, since a log of strings would
    // allocate by itself. Checking that two reports came shows that the counted stretch really
    // delivered some.
    bench::allocations = 0;
    bench::countingAllocations = true;
    state.Update(0.6f);  // "step" at 0, "hit" at 0.5
    bench::countingAllocations = false;
    EXPECT_EQ(reports, 2);
    EXPECT_EQ(bench::allocations.load(), 0u);
}

TEST(AnimationState, AnEventKeyedAtTheStartFiresOnTheFirstUpdateEvenOfZeroTime) {
    auto data = fixtures::Mannequin();
    AnimationState state(data);
    Recorder r;
    r.Watch(state.SetAnimation(0, "swing", false));
    state.Update(0);
    // The second update of zero time stands at 0 again and must not repeat the key there.
    state.Update(0);
    EXPECT_EQ(r.steps, 1);
}

TEST(AnimationState, AJumpReportsNothingItSkipsOver) {
    auto data = fixtures::Mannequin();
    AnimationState state(data);
    Recorder r;
    TrackEntryPtr entry = state.SetAnimation(0, "swing", false);
    r.Watch(entry);
    // The jump passes the keys at 0 and 0.5, and neither is reported. The update then runs from
    // 0.6 to 1.1, over the end key and the completion, which are. The single "step" in the log is
    // therefore the end one, as endSteps confirms.
    entry->SetTrackTime(0.6f);
    state.Update(0.5f);
    EXPECT_EQ(r.log, (std::vector<std::string>{"step swing", "complete swing"}));
    EXPECT_EQ(r.endSteps, 1);
    EXPECT_TRUE(entry->IsComplete());
    // The animation's time stops at the clip's 1 s although 0.6 + 0.5 goes past it.
    EXPECT_EQ(entry->AnimationTime(), 1);
}

TEST(AnimationState, AQueuedEntryTakesOverWhenTheOneBeforeEndsAndGetsTheRestOfTheStep) {
    auto data = fixtures::Mannequin();
    AnimationState state(data);
    Recorder r;
    r.Watch(state.SetAnimation(0, "swing", false));
    TrackEntryPtr idle = state.AddAnimation(0, "idle", true, 0);
    ASSERT_TRUE(idle);
    r.Watch(idle);
    // A delay of 0 asks for the end of the entry before, and Delay() gives the time worked out
    // from that: swing's length of 1 s.
    EXPECT_EQ(idle->Delay(), 1);
    state.Update(0.9f);
    EXPECT_EQ(state.GetCurrent(0)->GetAnimation().Name(), "swing");
    // The track goes from 0.9 to 1.25. Swing ends at 1 and still reports its end key and
    // completion, and idle starts with the 0.25 s left over, so no time is lost at the change.
    state.Update(0.35f);
    ASSERT_EQ(state.GetCurrent(0), idle);
    EXPECT_NEAR(idle->TrackTime(), 0.25f, 1e-6f);
    state.Update(0.75f);
    EXPECT_EQ(r.log, (std::vector<std::string>{"step swing", "hit swing", "step swing", "complete swing",
                                               "step idle"}));
}

// These names go only to SCOPED_TRACE, so unlike the parameterized cases they may contain spaces.
struct QueueCase {
    const char* name;
    bool loop;
    float playedBefore;
    float delay;
    float startsAt; // the first entry's track time at which the queued one starts
};

// A delay of 0 means the end of the clip or of the current loop pass, but not earlier than now:
// 1.5 s into a 1 s clip gives 1.5, and 2.3 s into a loop gives 3. A negative delay counts back
// from that end, 1 - 0.25 = 0.75. A positive one counts from the first entry's start, so 0.4 stays
// 0.4 after 0.3 s played.
TEST(AnimationState, QueuedStartTimes) {
    const QueueCase cases[] = {
        {"after a clip that ends", false, 0.3f, 0, 1},
        {"after a clip already past its end", false, 1.5f, 0, 1.5f},
        {"at the end of the current loop pass", true, 2.3f, 0, 3},
        {"a little before the end", false, 0.3f, -0.25f, 0.75f},
        {"a given time after the start", true, 0.3f, 0.4f, 0.4f},
    };
    for (const QueueCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto data = fixtures::Mannequin();
        AnimationState state(data);
        state.SetAnimation(0, "swing", c.loop);
        state.Update(c.playedBefore);
        TrackEntryPtr next = state.AddAnimation(0, "idle", false, c.delay);
        ASSERT_TRUE(next);
        EXPECT_NEAR(next->Delay(), c.startsAt, 1e-6f);
    }
}

TEST(AnimationState, OnAnEmptyTrackAQueuedEntryWaitsForItsDelay) {
    auto data = fixtures::Mannequin();
    AnimationState state(data);
    Skeleton skeleton(data);
    TrackEntryPtr entry = state.AddAnimation(0, "swing", false, 0.5f);
    // With nothing before it the entry becomes current at once, yet it stays at time 0 until its
    // delay has run out.
    ASSERT_EQ(state.GetCurrent(0), entry);
    state.Update(0.25f);
    EXPECT_EQ(entry->TrackTime(), 0);
    // A marker value: if the waiting entry posed the arm, Apply would overwrite it.
    skeleton.FindBone("arm")->Pose().rotation = 12;
    state.Apply(skeleton);
    EXPECT_EQ(skeleton.FindBone("arm")->Pose().rotation, 12) << "a waiting entry poses nothing";
    // Of this 0.5 s, 0.25 s uses up the rest of the delay and the other 0.25 s is played.
    state.Update(0.5f);
    EXPECT_NEAR(entry->TrackTime(), 0.25f, 1e-6f);
}

TEST(AnimationState, TimeScalesOfTheStateAndTheEntryMultiply) {
    auto data = fixtures::Mannequin();
    AnimationState state(data);
    TrackEntryPtr entry = state.SetAnimation(0, "idle", true);
    state.SetTimeScale(2);
    entry->SetTimeScale(0.25f);
    // 1 s * 2 * 0.25 = 0.5 s. These factors are exact in binary, so the comparison needs no
    // tolerance.
    state.Update(1);
    EXPECT_EQ(entry->TrackTime(), 0.5f);
    state.SetTimeScale(-1);
    state.Update(1);
    EXPECT_EQ(entry->TrackTime(), 0.5f) << "time never runs backwards";
}

TEST(AnimationState, SetAnimationReplacesTheCurrentAndQueuedEntriesWhichReportNothingMore) {
    auto data = fixtures::Mannequin();
    AnimationState state(data);
    Recorder r;
    TrackEntryPtr swing = state.SetAnimation(0, "swing", true);
    r.Watch(swing);
    state.AddAnimation(0, "hurt", false, 0);
    TrackEntryPtr idle = state.SetAnimation(0, "idle", false);
    EXPECT_EQ(state.GetCurrent(0), idle);
    EXPECT_EQ(idle->Next(), nullptr);
    // No update ran before swing was replaced, so even its key at 0 is still unreported; these 3 s
    // would bring it out if the old entry were still played.
    state.Update(3);
    EXPECT_TRUE(r.log.empty());
    EXPECT_EQ(swing->TrackTime(), 0);
    EXPECT_EQ(state.SetAnimation(0, "missing", true), nullptr);
    EXPECT_EQ(state.GetCurrent(0), idle) << "an unknown name leaves the track as it was";
    // Valid tracks run from 0 to MaxTracks - 1; an index outside that gives null, just as an
    // unknown name does.
    EXPECT_EQ(state.SetAnimation(AnimationState::MaxTracks, "idle", true), nullptr);
    EXPECT_EQ(state.SetAnimation(-1, "idle", true), nullptr);
}

TEST(AnimationState, CallbacksMayChangeTheStateTheyAreCalledFrom) {
    auto data = fixtures::Mannequin();
    AnimationState state(data);
    TrackEntryPtr swing = state.SetAnimation(0, "swing", false);
    int events = 0;
    swing->SetOnEvent([&](TrackEntry&, const Event&) {
        ++events;
        state.ClearTrack(0);
    });
    swing->SetOnComplete([&](TrackEntry&) { state.SetAnimation(0, "idle", true); });
    // All three events are delivered before the completion, and each clears the track. The idle
    // entry set by the completion survives because no event follows it. It starts at 0: the second
    // left of this 2 s update is not passed on to an entry that a callback sets.
    state.Update(2);
    EXPECT_EQ(events, 3) << "the reports of one update are delivered even when a callback clears the track";
    ASSERT_TRUE(state.GetCurrent(0));
    EXPECT_EQ(state.GetCurrent(0)->GetAnimation().Name(), "idle");
    EXPECT_EQ(state.GetCurrent(0)->TrackTime(), 0);

    // An exception thrown by a callback is logged and the state goes on.
    TrackEntryPtr again = state.SetAnimation(0, "swing", false);
    again->SetOnEvent([](TrackEntry&, const Event&) { throw std::runtime_error("boom"); });
    // The keys at 0 and 0.5 both fall in this update and both callbacks throw, yet the track still
    // advances by the whole step.
    state.Update(0.75f);
    EXPECT_NEAR(again->TrackTime(), 0.75f, 1e-6f);
}

/// A one-bone skeleton with one clip, "clip", of that length and those event times.
SkeletonDataPtr OneClip(float seconds, std::initializer_list<float> eventTimes) {
    auto data = std::make_shared<SkeletonData>();
    BoneData root;
    root.name = "root";
    data->AddBone(root);
    EventData mark;
    mark.name = "mark";
    data->AddEvent(mark);
    // Times are stored in the order given, without sorting; the callers here pass them in
    // ascending order.
    std::vector<Event> events;
    for (float t : eventTimes) {
        Event e;
        e.name = "mark";
        e.time = t;
        events.push_back(e);
    }
    data->AddAnimation(std::make_shared<Animation>("clip", seconds, std::vector<Animation::BoneTimeline>{},
                                                   std::vector<Animation::SlotTimeline>{}, std::move(events)));
    return data;
}

// 1000 s of a 0.001 s loop would be a million passes, so each update reports at most
// MaxPassesPerUpdate of them. With 1e-28 s the pass number is about 1e31, where adding 1 to a
// double changes nothing, and a loop counting passes one by one would never finish. The second
// update may add no more than one further limit's worth, hence the factor of 2.
TEST(AnimationState, ATinyLoopSteppedFarReportsABoundedNumberOfPasses) {
    // The second clip is so short that its pass numbers are beyond what a double can count in ones.
    for (const float duration : {0.001f, 1e-28f}) {
        SCOPED_TRACE(duration);
        auto data = OneClip(duration, {duration / 2});
        AnimationState state(data);
        int ticks = 0;
        int completions = 0;
        TrackEntryPtr entry = state.SetAnimation(0, "clip", true);
        entry->SetOnEvent([&](TrackEntry&, const Event&) { ++ticks; });
        entry->SetOnComplete([&](TrackEntry&) { ++completions; });
        state.Update(1000);
        EXPECT_LE(completions, AnimationState::MaxPassesPerUpdate);
        EXPECT_LE(ticks, AnimationState::MaxPassesPerUpdate);
        state.Update(1);
        EXPECT_LE(completions, 2 * AnimationState::MaxPassesPerUpdate);
    }
}

} // namespace

namespace {

/// A one-bone skeleton with one-shot clips of the given names and lengths, no keys at all.
SkeletonDataPtr Clips(std::initializer_list<std::pair<const char*, float>> clips) {
    auto data = std::make_shared<SkeletonData>();
    BoneData root;
    root.name = "root";
    data->AddBone(root);
    for (const auto& [name, seconds] : clips)
        data->AddAnimation(std::make_shared<Animation>(name, seconds, std::vector<Animation::BoneTimeline>{},
                                                       std::vector<Animation::SlotTimeline>{}, std::vector<Event>{}));
    return data;
}

struct ReuseCase {
    const char* name;
    /// The first clip is cleared off the track before the second is set (its entry is then a spare), instead of
    /// being replaced by it (its entry is then taken over where it stands).
    bool clearFirst;
    // Both names must be among the clips the test builds, "long" and "short"; for any other
    // SetAnimation returns null and the test would then use a null entry.
    const char* first;
    const char* second;
    /// Completions of the second clip after 0.5 s of it.
    int completions;
};

class EntryReuse : public ::testing::TestWithParam<ReuseCase> {};

// The second clip plays for 0.5 s, exactly the length of "short", so "short" completes and "long"
// (2 s) does not. An end time left over from the first clip would turn both results round: "short"
// would wait for 2 s and "long" would finish at 0.5 s.
TEST_P(EntryReuse, AnEntryUsedAgainEndsWhenItsNewClipEnds) {
    const ReuseCase& c = GetParam();
    AnimationState state(Clips({{"long", 2}, {"short", 0.5f}}));
    // The returned pointer is dropped at once, so nothing outside the state holds the first entry
    // when the second is set.
    state.SetAnimation(0, c.first, false);
    state.Update(0.25f);
    if (c.clearFirst) state.ClearTrack(0);
    TrackEntryPtr second = state.SetAnimation(0, c.second, false);
    int completions = 0;
    second->SetOnComplete([&](TrackEntry&) { ++completions; });
    state.Update(0.5f);
    EXPECT_EQ(completions, c.completions);
    EXPECT_EQ(second->IsComplete(), c.completions > 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, EntryReuse,
                         ::testing::Values(ReuseCase{"ReplacedLongByShort", false, "long", "short", 1},
                                           ReuseCase{"ReplacedShortByLong", false, "short", "long", 0},
                                           ReuseCase{"SpareLongThenShort", true, "long", "short", 1},
                                           ReuseCase{"SpareShortThenLong", true, "short", "long", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AnimationState, ResetOnOtherDataPlaysOnlyItsClipsAndLeavesHeldEntriesWhereTheyWere) {
    // The data is passed as a temporary, so the test keeps no pointer to it. Reading the old
    // clip's name after the reset works only as long as the held entry still keeps that clip
    // alive.
    AnimationState state(Clips({{"long", 2}}));
    // A track other than 0, so that the reset is seen to empty all tracks and not only the one
    // used again below.
    TrackEntryPtr held = state.SetAnimation(3, "long", true);
    state.Update(0.5f);
    const SkeletonDataPtr other = Clips({{"short", 0.5f}});
    state.Reset(other);
    EXPECT_EQ(state.DataPtr(), other);
    for (int track = 0; track < AnimationState::MaxTracks; ++track) EXPECT_EQ(state.GetCurrent(track), nullptr);
    EXPECT_EQ(state.SetAnimation(0, "long", true), nullptr) << "the old data's clip";
    TrackEntryPtr playing = state.SetAnimation(0, "short", false);
    ASSERT_TRUE(playing);
    // If the held entry were still advanced it would now stand at 0.75 s.
    state.Update(0.25f);
    EXPECT_FLOAT_EQ(held->TrackTime(), 0.5f) << "an entry of the old data no longer advances";
    EXPECT_EQ(held->GetAnimation().Name(), "long") << "but stays readable";
    EXPECT_FLOAT_EQ(playing->TrackTime(), 0.25f);
}

} // namespace

namespace {

struct StepCase {
    const char* name;
    float seconds;
    // An initializer_list does not own its numbers: copies of a case point to the array belonging
    // to the element of kSteps. Cases must therefore stay at namespace scope and not be built as
    // temporaries.
    std::initializer_list<float> events;
    bool loop;
    float step;
    /// Where the track starts (set as a jump before the first update).
    float start;
    int updates;
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

// The looping cases pair lengths and steps whose rounding may differ at a pass boundary, such as
// 0.1 s by thirtieths. The 0.001 s loop goes through about 33 passes in each update, and the one
// starting at 4096.05 s is some 40,960 passes in. The one-shot cases put keys on, between and at
// the end of the ticks.
const StepCase kSteps[] = {
    {"loop_tenth_by_ticks", 0.1f, {}, true, 1.0f / 30, 0, 400},
    {"loop_third_by_ticks", 1.0f / 3, {}, true, 1.0f / 30, 0, 400},
    {"loop_odd_by_ticks", 0.7f, {}, true, 1.0f / 30, 0, 400},
    {"loop_half_by_sixtieths", 0.5f, {}, true, 1.0f / 60, 0, 400},
    {"loop_tiny_by_ticks", 0.001f, {}, true, 1.0f / 30, 0, 200},
    {"loop_far_into_play", 0.1f, {}, true, 1.0f / 30, 4096.05f, 400},
    {"loop_with_events", 0.6f, {0.2f, 0.6f}, true, 1.0f / 30, 0, 200},
    {"once_events_on_tick_times", 0.6f, {0, 0.1f, 1.0f / 3, 0.6f}, false, 1.0f / 30, 0, 40},
    {"once_events_between_ticks", 0.6f, {0.05f, 0.41f}, false, 1.0f / 30, 0, 40},
    {"once_events_by_tenths", 0.6f, {0.1f, 0.2f, 0.3f}, false, 0.1f, 0, 10},
    {"once_without_events", 0.5f, {}, false, 1.0f / 30, 0, 30},
};

class StepReports : public ::testing::TestWithParam<StepCase> {};

// Most steps report nothing, and the state tells them apart without working the step out; every step must still
// report what working it out in full reports. Changing the loop flag makes the entry work out its next step in
// full, so an entry whose flag is set again before every update is the reference. Half-way every entry jumps back;
// later it loses its loop flag, and gets it back.
TEST_P(StepReports, AreTheSameAsWhenEveryStepIsWorkedOutInFull) {
    const StepCase& c = GetParam();
    const SkeletonDataPtr data = OneClip(c.seconds, c.events);
    struct Played {
        AnimationState state;
        TrackEntryPtr entry;
        std::vector<std::string> log;
    };
    // Each Played is held by pointer because its callbacks keep its address; growing the vector
    // then moves only the pointers.
    std::vector<std::unique_ptr<Played>> played;
    for (int i = 0; i < 3; ++i) {
        auto p = std::make_unique<Played>(Played{AnimationState(data), nullptr, {}});
        p->entry = p->state.SetAnimation(0, "clip", c.loop);
        // Cases starting at 0 make no jump at all, so a key at 0 is met as it is after a plain
        // SetAnimation.
        if (c.start > 0) p->entry->SetTrackTime(c.start);
        Played* at = p.get();
        p->entry->SetOnComplete(
            [at](TrackEntry& e) { at->log.push_back("complete at " + std::to_string(e.TrackTime())); });
        p->entry->SetOnEvent([at](TrackEntry& e, const Event& ev) {
            at->log.push_back(ev.name + " " + std::to_string(ev.time) + " at " + std::to_string(e.TrackTime()));
        });
        played.push_back(std::move(p));
    }
    Played& reference = *played[0];
    Played& updated = *played[1];
    Played& deferred = *played[2];
    Skeleton skeleton(data);
    for (int i = 0; i < c.updates; ++i) {
        // With 40 updates of 1/30 s the jump comes at update 20, from about 0.667 s back to 0.333
        // s, so a one-shot clip of 0.6 s that was complete plays its later keys and its end again.
        // The loop flag is then turned over at update 25 and back at update 30.
        if (i == c.updates / 2)
            for (auto& p : played) p->entry->SetTrackTime(p->entry->TrackTime() / 2);
        if (i == c.updates * 5 / 8)
            for (auto& p : played) p->entry->SetLoop(!c.loop);
        if (i == c.updates * 3 / 4)
            for (auto& p : played) p->entry->SetLoop(c.loop);
        // The marker ties each report to its update, so one delivered an update late makes the
        // logs differ even if the order of reports is the same.
        for (auto& p : played) p->log.push_back("update " + std::to_string(i));
        reference.entry->SetLoop(reference.entry->Loop());
        reference.state.Update(c.step);
        updated.state.Update(c.step);
        deferred.state.UpdateDeferred(c.step, skeleton);
    }
    EXPECT_EQ(updated.log, reference.log);
    EXPECT_EQ(deferred.log, reference.log);
    // Compared without tolerance: all three ways must add up the time identically, since a
    // rounding difference could later move a report to another update.
    EXPECT_EQ(updated.entry->TrackTime(), reference.entry->TrackTime());
    EXPECT_EQ(deferred.entry->TrackTime(), reference.entry->TrackTime());
    // The markers alone make the log as long as the number of updates, so a longer log proves at
    // least one real report.
    EXPECT_GT(reference.log.size(), static_cast<size_t>(c.updates)) << "the case reports something";
}

INSTANTIATE_TEST_SUITE_P(Clips, StepReports, ::testing::ValuesIn(kSteps),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
