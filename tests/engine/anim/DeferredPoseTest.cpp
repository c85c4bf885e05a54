// Bones posed when first read: tick by tick they read exactly what an eagerly posed twin reads, whatever was
// played, changed by hand or dropped in between; a state set back as new plays as a new one.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationState.h"
#include "engine/anim/Attachment.h"
#include "engine/anim/Skeleton.h"
#include "tests/support/MannequinFixture.h"

using namespace engine;

namespace {

constexpr float kTick = 1.0f / 30;
constexpr int kTicks = 45;

/// Every number a reader can take from the bones, and what each slot shows.
struct Reading {
    std::vector<float> numbers;
    std::vector<const Attachment*> shown;
};

Reading Read(Skeleton& skeleton) {
    Reading r;
    for (const Bone& b : skeleton.Bones()) {
        const BonePose& p = b.Pose();
        r.numbers.insert(r.numbers.end(), {p.x, p.y, p.rotation, p.scaleX, p.scaleY, b.A(), b.B(), b.C(), b.D(),
                                           b.WorldX(), b.WorldY(), b.WorldRotationX()});
    }
    for (const Slot& s : skeleton.Slots()) r.shown.push_back(s.GetAttachment().get());
    return r;
}

/// One skeleton posed eagerly and one posed on read, driven by the same calls.
struct Twins {
    SkeletonDataPtr data = fixtures::Mannequin();
    Skeleton eager{data};
    Skeleton lazy{data};
    AnimationState eagerState{data};
    AnimationState lazyState{data};

    void Tick() {
        eagerState.Update(kTick);
        eagerState.Apply(eager);
        eager.UpdateWorldTransform();
        lazyState.Update(kTick);
        lazyState.ApplyDeferred(lazy);
    }
    void ExpectSame(int tick) {
        const Reading e = Read(eager);
        const Reading l = Read(lazy);
        // Exactly equal: the same arithmetic in the same order, only later.
        EXPECT_EQ(e.numbers, l.numbers) << "tick " << tick;
        EXPECT_EQ(e.shown, l.shown) << "tick " << tick;
    }
};

/// What is played (on both states) and done by hand (to both skeletons) after a tick.
struct Script {
    const char* name;
    std::function<void(AnimationState&, int tick)> play;
    std::function<void(Skeleton&, int tick)> byHand;
};

const Script kScripts[] = {
    {"ALoopingClip", [](AnimationState& s, int t) { if (t == 0) s.SetAnimation(0, "swing", true); }, nullptr},
    {"AClipReplacedMidwayGivesItsSlotBack",
     [](AnimationState& s, int t) {
         if (t == 0) s.SetAnimation(0, "hurt", false);
         if (t == 10) s.SetAnimation(0, "idle", true);
     },
     nullptr},
    {"TwoTracksLayered",
     [](AnimationState& s, int t) {
         if (t == 0) s.SetAnimation(0, "idle", true);
         if (t == 3) s.SetAnimation(1, "swing", false);
         if (t == 5) s.SetAnimation(2, "hurt", true);
     },
     nullptr},
    {"AQueuedClipTakingOver",
     [](AnimationState& s, int t) {
         if (t == 0) {
             s.SetAnimation(0, "hurt", false);
             s.AddAnimation(0, "swing", true, 0);
         }
     },
     nullptr},
    {"ATrackClearedKeepsThePoseUntilSetAgain",
     [](AnimationState& s, int t) {
         if (t == 0) s.SetAnimation(0, "swing", false);
         if (t == 8) s.ClearTrack(0);
         if (t == 20) s.SetAnimation(0, "idle", true);
     },
     nullptr},
    {"ADelayedStart", [](AnimationState& s, int t) { if (t == 0) s.AddAnimation(0, "swing", true, 0.3f); }, nullptr},
    {"BonesSetByHandBetweenTicks",
     [](AnimationState& s, int t) { if (t == 0) s.SetAnimation(0, "swing", true); },
     [](Skeleton& k, int t) {
         // A local change with and without the world transforms brought up to date, and the setup pose put back.
         if (t % 4 == 1) {
             k.FindBone("hand")->Pose().rotation = 30;
             k.UpdateWorldTransform();
         }
         if (t % 4 == 2) k.FindBone("hip")->Pose().x = 2;
         if (t % 4 == 3) k.SetBonesToSetupPose();
     }},
    {"ASingleBoneBroughtUpToDate",
     [](AnimationState& s, int t) { if (t == 0) s.SetAnimation(0, "swing", true); },
     [](Skeleton& k, int t) {
         if (t % 3 == 0) return;
         k.FindBone("arm")->Pose().rotation = 10;
         k.FindBone("arm")->UpdateWorldTransform();
     }},
};

struct ReadPattern {
    const char* name;
    /// Reads after tick `t` (and what was done by hand after it) when `every` divides t + 1.
    int every;
};

void PrintTo(const Script& s, std::ostream* os) { *os << s.name; }
void PrintTo(const ReadPattern& r, std::ostream* os) { *os << r.name; }

const ReadPattern kReads[] = {{"EveryTick", 1}, {"EveryThirdTick", 3}, {"OnlyAtTheEnd", kTicks}};

class DeferredPose : public ::testing::TestWithParam<std::tuple<Script, ReadPattern>> {};

TEST_P(DeferredPose, ReadsWhatAnEagerPoseGives) {
    const auto& [script, reads] = GetParam();
    Twins twins;
    ASSERT_TRUE(twins.data);
    for (int t = 0; t < kTicks; ++t) {
        script.play(twins.eagerState, t);
        script.play(twins.lazyState, t);
        twins.Tick();
        if (script.byHand) {
            script.byHand(twins.eager, t);
            script.byHand(twins.lazy, t);
        }
        if ((t + 1) % reads.every == 0) twins.ExpectSame(t);
    }
    twins.ExpectSame(kTicks);
}

INSTANTIATE_TEST_SUITE_P(Scripts, DeferredPose, ::testing::Combine(::testing::ValuesIn(kScripts),
                                                                   ::testing::ValuesIn(kReads)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

TEST(DeferredPoseOnly, WaitsForAReaderWhileTheSlotsChangeAtOnce) {
    Twins twins;
    twins.lazyState.SetAnimation(0, "hurt", false);
    twins.lazyState.SetAnimation(1, "swing", true);
    for (int t = 0; t < 9; ++t) twins.lazyState.Update(kTick), twins.lazyState.ApplyDeferred(twins.lazy);
    EXPECT_TRUE(twins.lazy.IsBonePosePending());
    // 0.3 s into "hurt": the face is already keyed; reading slots and names poses nothing.
    EXPECT_EQ(twins.lazy.FindSlot("face")->GetAttachment()->Name(), "face_hit");
    EXPECT_EQ(twins.lazy.FindBone("hand")->Name(), "hand");
    EXPECT_TRUE(twins.lazy.IsBonePosePending());
    EXPECT_NEAR(twins.lazy.FindBone("arm")->WorldRotationX(), 90 - 54, 1e-3f) << "0.3 s into the swing";
    EXPECT_FALSE(twins.lazy.IsBonePosePending());
}

TEST(DeferredPoseOnly, ReadsTheClipPlayingAtTheTickAfterItWasReplacedAndDropped) {
    auto data = fixtures::Mannequin();
    Skeleton skeleton(data);
    AnimationState state(data);
    // A clip of the caller's own, held by nobody once the track plays another: the waiting pose must keep it.
    std::vector<Animation::BoneTimeline> bones(1);
    bones[0].boneIndex = data->FindBoneIndex("arm");
    bones[0].rotate = {{0, 0}, {1, -90}};
    auto own = std::make_shared<Animation>("own", 1.0f, std::move(bones), std::vector<Animation::SlotTimeline>{},
                                           std::vector<Event>{});
    state.SetAnimation(0, own, false);
    own.reset();
    state.Update(0.5f);
    state.ApplyDeferred(skeleton);
    state.SetAnimation(0, "idle", true);
    state.Update(0.5f);
    EXPECT_NEAR(skeleton.FindBone("arm")->WorldRotationX(), 45, 1e-3f);
}

TEST(DeferredPoseOnly, TakesTheClipTimeOfTheTickNotOfTheRead) {
    // The wrap into a looping clip is worked out only when the bones are read: it must use the track time and the
    // loop flag the entry had at the tick, whatever is done to the entry before the read.
    Twins twins;
    TrackEntryPtr eager = twins.eagerState.SetAnimation(0, "swing", true);
    TrackEntryPtr lazy = twins.lazyState.SetAnimation(0, "swing", true);
    ASSERT_TRUE(eager && lazy);
    ASSERT_TRUE(eager->GetAnimation().SlotTimelines().empty()) << "the clip must take the late path";
    const float duration = eager->GetAnimation().Duration();
    for (int t = 0; t < 1000; ++t) twins.Tick();
    ASSERT_GT(eager->TrackTime(), 2 * duration) << "several passes played";
    for (TrackEntry* entry : {eager.get(), lazy.get()}) {
        entry->SetLoop(false);
        entry->SetTrackTime(0.05f);
    }
    twins.ExpectSame(1000);
}

TEST(DeferredPoseOnly, ResetAsBuiltDropsAWaitingPose) {
    auto data = fixtures::Mannequin();
    Skeleton used(data);
    Skeleton fresh(data);
    AnimationState state(data);
    state.SetAnimation(0, "swing", true);
    state.Update(0.4f);
    state.ApplyDeferred(used);
    ASSERT_TRUE(used.ResetAsBuilt());
    EXPECT_FALSE(used.IsBonePosePending());
    EXPECT_EQ(Read(used).numbers, Read(fresh).numbers);
}

TEST(LoopingTrack, TheTimeWithinTheClipIsTheLibraryRemainderToTheLastBit) {
    // Durations of the sample clips and awkward ones; track times at, just under and just over whole passes, and
    // far along (hours of play), where a division's rounding can land on the wrong pass.
    const float durations[] = {0.5f, 0.6f, 0.65000004f, 0.85f, 1.0f / 3, 0.1f, 1e-3f, 7.25f};
    auto data = fixtures::Mannequin();
    AnimationState state(data);
    for (float d : durations) {
        std::vector<Animation::BoneTimeline> none;
        auto clip = std::make_shared<Animation>("loop", d, std::move(none), std::vector<Animation::SlotTimeline>{},
                                                std::vector<Event>{});
        TrackEntryPtr entry = state.SetAnimation(0, clip, true);
        ASSERT_TRUE(entry);
        std::vector<float> times{0, d, 3 * d, 1000 * d, 123456 * d, 5e6f, 3600.0f, 7777.77f};
        for (int i = 1; i < 4000; ++i) times.push_back(static_cast<float>(i) * 0.0337f * d * 97);
        for (int i = 0; i < 2000; ++i) times.push_back(static_cast<float>(i) * d);
        for (float base : std::vector<float>(times)) {
            times.push_back(std::nextafter(base, 0.0f));
            times.push_back(std::nextafter(base, 1e30f));
        }
        for (float t : times) {
            entry->SetTrackTime(t);
            const float expected = std::fmod(t, d);
            ASSERT_EQ(entry->AnimationTime(), expected) << "time " << t << " duration " << d;
        }
    }
}

/// The events and completions a state reports, as text in the order reported.
std::vector<std::string> Played(AnimationState& state, const std::function<void(AnimationState&)>& before) {
    std::vector<std::string> log;
    auto watch = [&](const TrackEntryPtr& e) {
        if (!e) return;
        e->SetOnEvent([&log](TrackEntry& en, const Event& ev) { log.push_back(en.GetAnimation().Name() + ":" + ev.name); });
        e->SetOnComplete([&log](TrackEntry& en) { log.push_back(en.GetAnimation().Name() + ":end"); });
    };
    before(state);
    watch(state.GetCurrent(0));
    auto queued = state.AddAnimation(0, "idle", true, 0);
    watch(queued);
    for (int t = 0; t < 100; ++t) {
        state.Update(kTick);
        log.push_back(std::to_string(state.GetCurrent(0)->TrackTime()));
    }
    return log;
}

/// A state stepped tick by tick, each tick either as Update then ApplyDeferred or in one UpdateDeferred pass, with
/// every event and completion written down (with the track time it came at) by callbacks its script may also use
/// to change what plays.
struct Stepped {
    SkeletonDataPtr data;
    Skeleton skeleton{data};
    AnimationState state{data};
    std::vector<std::string> log;

    explicit Stepped(SkeletonDataPtr d) : data(std::move(d)) {}
    void Watch() {
        for (int track = 0; track < 3; ++track) {
            const TrackEntryPtr entry = state.GetCurrent(track);
            if (!entry) continue;
            entry->SetOnEvent([this](TrackEntry& e, const Event& ev) {
                log.push_back(e.GetAnimation().Name() + ":" + ev.name + "@" + std::to_string(e.TrackTime()));
            });
            entry->SetOnComplete([this](TrackEntry& e) {
                log.push_back(e.GetAnimation().Name() + ":end@" + std::to_string(e.TrackTime()));
                if (onComplete) onComplete(state, e);
            });
        }
    }
    std::function<void(AnimationState&, TrackEntry&)> onComplete;
};

struct OnePassScript {
    const char* name;
    /// What is played before a tick (both states get the same calls).
    std::function<void(AnimationState&, int tick, const SkeletonDataPtr& data)> play;
    /// Run by each completion reported, if set.
    std::function<void(AnimationState&, TrackEntry&)> onComplete;
    float tick = kTick;
};

void PrintTo(const OnePassScript& s, std::ostream* os) { *os << s.name; }

/// A clip of its own that keys one bone and nothing else: no events, no slots.
std::shared_ptr<Animation> PlainClip(const SkeletonDataPtr& data, float duration) {
    std::vector<Animation::BoneTimeline> bones(1);
    bones[0].boneIndex = data->FindBoneIndex("arm");
    bones[0].rotate = {{0, 0}, {duration, -90}};
    return std::make_shared<Animation>("plain", duration, std::move(bones), std::vector<Animation::SlotTimeline>{},
                                       std::vector<Event>{});
}

const OnePassScript kOnePassScripts[] = {
    {"ALoopingClipWithEvents",
     [](AnimationState& s, int t, const auto&) { if (t == 0) s.SetAnimation(0, "swing", true); },
     nullptr},
    {"APlainClipPlayedPastItsEnd",
     [](AnimationState& s, int t, const auto& d) { if (t == 0) s.SetAnimation(0, PlainClip(d, 0.4f), false); },
     nullptr},
    {"APlainLoopOfAnAwkwardLength",
     [](AnimationState& s, int t, const auto& d) { if (t == 0) s.SetAnimation(0, PlainClip(d, 0.1f), true); },
     nullptr},
    {"PlainClipsReplacingEachOtherAroundOneKeyingSlots",
     [](AnimationState& s, int t, const auto& d) {
         if (t == 0) s.SetAnimation(0, PlainClip(d, 0.4f), true);
         if (t == 5) s.SetAnimation(0, PlainClip(d, 0.3f), false);
         if (t == 9) s.SetAnimation(0, "hurt", false);
         if (t == 14) s.SetAnimation(0, PlainClip(d, 0.5f), true);
         if (t == 15) s.SetAnimation(0, PlainClip(d, 0.2f), true);
     },
     nullptr},
    {"AClipKeyingSlotsThenAPlainOne",
     [](AnimationState& s, int t, const auto& d) {
         if (t == 0) s.SetAnimation(0, "hurt", false);
         if (t == 12) s.SetAnimation(0, PlainClip(d, 0.5f), true);
     },
     nullptr},
    {"AQueuedClipAndADelayedOne",
     [](AnimationState& s, int t, const auto&) {
         if (t == 0) {
             s.SetAnimation(0, "idle", false);
             s.AddAnimation(0, "swing", true, 0);
         }
         if (t == 20) s.AddAnimation(0, "idle", true, 0.3f);
     },
     nullptr},
    {"ASecondTrackComingAndGoing",
     [](AnimationState& s, int t, const auto&) {
         if (t == 0) s.SetAnimation(0, "swing", true);
         if (t == 5) s.SetAnimation(1, "idle", false);
         if (t == 15) s.ClearTrack(1);
     },
     nullptr},
    {"TimeScalesStoppedAndBackward",
     [](AnimationState& s, int t, const auto&) {
         if (t == 0) s.SetAnimation(0, "swing", true);
         if (t == 10) s.SetTimeScale(0);
         if (t == 14) s.SetTimeScale(-1);
         if (t == 18) s.SetTimeScale(2.5f);
         if (t == 25) s.GetCurrent(0)->SetTimeScale(0.3f);
     },
     nullptr},
    {"ACompletionThatPlaysAnotherClip",
     [](AnimationState& s, int t, const auto&) { if (t == 0) s.SetAnimation(0, "swing", false); },
     [](AnimationState& s, TrackEntry& e) {
         if (e.GetAnimation().Name() == "swing") s.SetAnimation(0, "hurt", false);
     }},
    {"ACompletionThatClearsItsTrack",
     [](AnimationState& s, int t, const auto&) { if (t == 0) s.SetAnimation(0, "swing", true); },
     [](AnimationState& s, TrackEntry&) { s.ClearTrack(0); }},
    {"AStallSteppedAtOnce",
     [](AnimationState& s, int t, const auto&) { if (t == 0) s.SetAnimation(0, "swing", true); },
     nullptr,
     2.7f},
};

class OnePassStep : public ::testing::TestWithParam<OnePassScript> {};

TEST_P(OnePassStep, StepsAsUpdateThenApplyDeferred) {
    const OnePassScript& script = GetParam();
    Stepped apart(fixtures::Mannequin());
    Stepped fused(fixtures::Mannequin());
    ASSERT_TRUE(apart.data && fused.data);
    apart.onComplete = fused.onComplete = script.onComplete;
    for (int t = 0; t < kTicks; ++t) {
        script.play(apart.state, t, apart.data);
        script.play(fused.state, t, fused.data);
        apart.Watch();
        fused.Watch();
        apart.skeleton.Update(script.tick);
        apart.state.Update(script.tick);
        apart.state.ApplyDeferred(apart.skeleton);
        fused.skeleton.Update(script.tick);
        fused.state.UpdateDeferred(script.tick, fused.skeleton);
        // Read on odd ticks only, so that poses also wait across a tick.
        if (t % 2 == 1) {
            const Reading a = Read(apart.skeleton);
            const Reading f = Read(fused.skeleton);
            EXPECT_EQ(a.numbers, f.numbers) << "tick " << t;
            ASSERT_EQ(a.shown.size(), f.shown.size());
            for (size_t i = 0; i < a.shown.size(); ++i)
                EXPECT_EQ(a.shown[i] ? a.shown[i]->Name() : "", f.shown[i] ? f.shown[i]->Name() : "")
                    << "tick " << t << " slot " << i;
        }
        for (int track = 0; track < 3; ++track) {
            const TrackEntryPtr a = apart.state.GetCurrent(track);
            const TrackEntryPtr f = fused.state.GetCurrent(track);
            ASSERT_EQ(a == nullptr, f == nullptr) << "tick " << t << " track " << track;
            if (a) {
                EXPECT_EQ(a->TrackTime(), f->TrackTime()) << "tick " << t << " track " << track;
            }
        }
    }
    EXPECT_EQ(apart.log, fused.log);
    EXPECT_FALSE(apart.log.empty());
}

INSTANTIATE_TEST_SUITE_P(Scripts, OnePassStep, ::testing::ValuesIn(kOnePassScripts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AnimationStateReset, PlaysAsANewState) {
    auto data = fixtures::Mannequin();
    AnimationState used(data);
    used.SetTimeScale(3);
    used.SetAnimation(0, "swing", true);
    used.AddAnimation(0, "hurt", false, 0.2f);
    used.SetAnimation(1, "idle", true);
    used.Update(0.7f);
    used.ClearTrack(0);
    used.Reset();
    EXPECT_EQ(used.TimeScale(), 1);
    EXPECT_EQ(used.GetCurrent(1), nullptr);
    AnimationState fresh(data);
    auto play = [](AnimationState& s) { s.SetAnimation(0, "swing", false); };
    EXPECT_EQ(Played(used, play), Played(fresh, play));
}

TEST(AnimationStateReset, EntriesStillHeldAreNeverHandedOutAgain) {
    auto data = fixtures::Mannequin();
    AnimationState state(data);
    TrackEntryPtr held = state.SetAnimation(0, "swing", false);
    TrackEntryPtr heldQueued = state.AddAnimation(0, "hurt", false, 0);
    state.Update(0.25f);
    state.ClearTrack(0);
    // A handed-over entry still reported on is not reused either: the completion names its own clip.
    std::vector<std::string> completed;
    TrackEntryPtr first = state.SetAnimation(1, "hurt", false);
    first->SetOnComplete([&](TrackEntry& e) { completed.push_back(e.GetAnimation().Name()); });
    state.AddAnimation(1, "idle", true, 0);
    first.reset();
    for (int i = 0; i < 4; ++i) state.SetAnimation(0, "idle", true), state.Update(0.25f);

    EXPECT_EQ(held->GetAnimation().Name(), "swing");
    EXPECT_FLOAT_EQ(held->TrackTime(), 0.25f);
    EXPECT_EQ(heldQueued->GetAnimation().Name(), "hurt");
    EXPECT_NE(state.GetCurrent(0), held);
    EXPECT_NE(state.GetCurrent(0), heldQueued);
    EXPECT_EQ(completed, std::vector<std::string>{"hurt"});
    EXPECT_EQ(state.GetCurrent(1)->GetAnimation().Name(), "idle");
}

} // namespace
