// The skeleton controller: clip choice by name, lengths in ticks, the tick stepping with alpha and the animation
// clock's gaps, tints, and cached lookups.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonData.h"
#include "tests/support/BattleWorldSupport.h"
#include "world/view/SpineAnimationSystem.h"

namespace {

// The tests step the controller in two ways: OnFrameMove directly with a time of their choice, or
// Animate, where the system derives the time from the animation clock. The first isolates the
// controller, the second includes the system's handling of gaps and of its list of skeletons.
class SkeletonTest : public battle_world::BattleWorldTest {
protected:
    void SetUp() override {
        BattleWorldTest::SetUp();
        actor = MakeActor({.states = false});
        skeleton = SkeletonOf(*actor);
        ASSERT_TRUE(skeleton);
    }
    /// One tick of the animation system, `seconds` after the previous one.
    void Animate(double seconds) {
        // Relative, so repeated calls add up. The system sees the difference between two readings
        // of the clock.
        animationClock->Advance(seconds);
        static_cast<IEntitySystem&>(animation()).Execute();
    }
    // Tests that check elapsed time call this once before their first Animate, so that the system
    // has a reading of the clock to measure from.
    SpineAnimationSystem& animation() { return System<SpineAnimationSystem>(); }

    Entity* actor = nullptr;
    SkeletonController* skeleton = nullptr;
};

// `first` is playing when `second` is asked for; `playing` is the clip name expected afterwards.
struct PlayCase {
    const char* name;
    const char* first;
    const char* second;
    const char* playing;
};

class SkeletonPlay : public SkeletonTest, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(SkeletonPlay, TheExactNameThenItsLowerCaseFormElseTheClipPlayingGoesOn) {
    const PlayCase& c = GetParam();
    skeleton->PlayAnimation(c.first, true, 0);
    // Takes the frame counter to 1, so that the 0 expected below can only come from the second
    // PlayAnimation.
    skeleton->OnFrameMove(1.0f / 30, true);
    skeleton->PlayAnimation(c.second, false, 0);
    EXPECT_EQ(skeleton->GetAnimationName(), c.playing);
    EXPECT_EQ(skeleton->AnimationFrame(), 0) << "the frame counter restarts whatever was found";
    EXPECT_TRUE(skeleton->IsPlayAnimation());
    EXPECT_TRUE(skeleton->IsMeshVisible());
}

// "Jump" matches neither as written nor as "jump", so "run" goes on. The empty name is no miss: it
// clears the track, yet the playing flag is up and the mesh visible as in the other rows.
INSTANTIATE_TEST_SUITE_P(Cases, SkeletonPlay,
                         ::testing::Values(PlayCase{"Exact", "idle", "run", "run"},
                                           PlayCase{"MixedCaseFallsBackToLowerCase", "idle", "Run", "run"},
                                           PlayCase{"UnknownKeepsThePlayingClip", "run", "Jump", "run"},
                                           PlayCase{"EmptyClearsTheTrack", "run", "", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SkeletonTest, LengthsInTicksHonourTheSpeedButTheEndIgnoresIt) {
    skeleton->PlayAnimation("attack", false, 0);
    skeleton->SetAnimationSpeed(2);
    // 1 s is 30 ticks, and 30 / 2 = 15.
    EXPECT_EQ(skeleton->GetAnimationFrame(), 15) << "1 s at speed 2";
    for (int i = 0; i < 29; ++i) skeleton->OnFrameMove(1.0f / 30, true);
    EXPECT_FALSE(skeleton->IsEndOfAnimation());
    // The remainder is not held at zero: 15 - 29 = -14. Code that waits for the end by this value
    // must expect negative numbers.
    EXPECT_EQ(skeleton->GetRemainFrame(), 15 - 29);
    skeleton->OnFrameMove(1.0f / 30, true);
    EXPECT_TRUE(skeleton->IsEndOfAnimation()) << "after 30 frames, speed not applied";
    EXPECT_EQ(skeleton->FindAnimationFrame("dead"), 45);
    // An empty name and an unknown one both have length 0 rather than failing.
    EXPECT_EQ(skeleton->FindAnimationFrame(""), 0);
    EXPECT_EQ(skeleton->FindAnimationFrame("jump"), 0);
    skeleton->StopAnimation();
    EXPECT_EQ(skeleton->GetAnimationFrame(), 0);
    EXPECT_FALSE(skeleton->IsLoop());
}

TEST_F(SkeletonTest, AtAlphaZeroNothingAdvancesButTheMeshIsStillRebuiltEveryTick) {
    skeleton->PlayAnimation("idle", true, 0);
    skeleton->SetRendererAlpha(0);
    EXPECT_FALSE(skeleton->IsRender());
    // Taken as a base because earlier set-up may have rebuilt the mesh already; the two ticks
    // below must add exactly two.
    const int64_t meshes = skeleton->MeshUpdateCount();
    Animate(1.0 / 30);
    Animate(1.0 / 30);
    EXPECT_EQ(skeleton->AnimationFrame(), 0);
    EXPECT_FLOAT_EQ(skeleton->Skeleton()->Time(), 0);
    EXPECT_EQ(skeleton->MeshUpdateCount(), meshes + 2);
    EXPECT_FLOAT_EQ(skeleton->Skeleton()->GetColor().a, 0);
    // Any visible alpha will do: at 0.5 the next tick counts again, from 0 to 1.
    skeleton->SetRendererAlpha(0.5f);
    Animate(1.0 / 30);
    EXPECT_EQ(skeleton->AnimationFrame(), 1);
}

TEST_F(SkeletonTest, AnimationsAdvanceByTheClockBetweenTicksAndAGapOverOneSecondByNothing) {
    animation(); // the system's clock starts now
    skeleton->PlayAnimation("idle", true, 0);
    skeleton->SetAnimationSpeed(2);
    // 0.25 s at speed 2 moves both the skeleton's time and the track by 0.5 s.
    Animate(0.25);
    EXPECT_FLOAT_EQ(skeleton->Skeleton()->Time(), 0.5f) << "speed 2";
    EXPECT_NEAR(skeleton->AnimationState()->GetCurrent(0)->TrackTime(), 0.5f, 1e-6f);
    // 1.5 s is over the one second limit, so the step becomes 0 and the time stays at 0.5. The
    // frame counter goes by ticks, not by time, and reaches 2.
    Animate(1.5);
    EXPECT_FLOAT_EQ(skeleton->Skeleton()->Time(), 0.5f) << "a stall advances nothing";
    EXPECT_EQ(skeleton->AnimationFrame(), 2) << "but every tick counts a frame";
}

TEST_F(SkeletonTest, ThePoseFollowsTheClip) {
    animation();
    skeleton->PlayAnimation("attack", false, 0);
    Animate(0.5);
    // The fire bone slides one unit forward over the clip: half way after half a second.
    EXPECT_NEAR(skeleton->FindBone("fire")->WorldX(), 0.4f + 0.5f, 1e-5f);
}

TEST_F(SkeletonTest, InitialisedAgainItPlaysAsANewOne) {
    animation();
    // Used the way a pooled effect is before it goes back: another clip queued, its state's speed changed.
    skeleton->PlayAnimation("run", true, 0);
    skeleton->AddAnimation("attack", false);
    // A leftover to be wiped by Initialize. If it survived, the 0.5 s below would count as 1.5 s,
    // past the end of the one second clip, and the bone would not stand at 0.9.
    skeleton->SetAnimationTimeScale(3);
    for (int i = 0; i < 5; ++i) Animate(0.1);
    skeleton->Initialize();
    EXPECT_EQ(skeleton->GetAnimationName(), "");
    skeleton->PlayAnimation("attack", false, 0);
    Animate(0.5);
    EXPECT_NEAR(skeleton->FindBone("fire")->WorldX(), 0.4f + 0.5f, 1e-5f) << "as in a fresh controller";
    // The "attack" queued before Initialize must not hang behind the new entry.
    EXPECT_EQ(skeleton->AnimationState()->GetCurrent(0)->Next(), nullptr);
}

TEST_F(SkeletonTest, ControlledBoneSteppingTakesItsTimeFromTheFrameCounter) {
    skeleton->PlayAnimation("attack", false, 0);
    int calls = 0;
    // Each call poses at the counter's value and then raises it: the first steps to frame 0, the
    // sixteenth to frame 15. Hence 15 / 30 = 0.5 s while the counter already reads 16.
    for (int i = 0; i < 16; ++i) skeleton->OnFrameMoveWithContorlBone(true, [&] { ++calls; });
    EXPECT_EQ(calls, 16);
    EXPECT_EQ(skeleton->AnimationFrame(), 16);
    EXPECT_NEAR(skeleton->Skeleton()->Time(), 15.0f / 30, 1e-6f) << "frame 15 was the last stepped to";
    // With false the callback is left out, but the counter still moves on to 17.
    skeleton->OnFrameMoveWithContorlBone(false, [&] { ++calls; });
    EXPECT_EQ(calls, 16);
    EXPECT_EQ(skeleton->AnimationFrame(), 17);
}

TEST_F(SkeletonTest, TheColourTintWaitsForTheBlackTintOrAnApply) {
    skeleton->SetColorTint({1, 0, 0, 1});
    // SetColorTint only remembers the colour; the property block has no entry for it until
    // something writes the tints out.
    EXPECT_FALSE(skeleton->PropertyBlock().GetColor(SkeletonController::ColorTintProperty));
    skeleton->ApplyTint();
    EXPECT_EQ(skeleton->PropertyBlock().GetColor(SkeletonController::ColorTintProperty), (engine::Color{1, 0, 0, 1}));
    skeleton->SetColorTint({0, 1, 0, 1});
    // Writes both tints, so the green set just before arrives without an ApplyTint.
    skeleton->SetBlackTint({0.5f, 0.5f, 0.5f, 1});
    EXPECT_EQ(skeleton->PropertyBlock().GetColor(SkeletonController::ColorTintProperty), (engine::Color{0, 1, 0, 1}));
    EXPECT_EQ(skeleton->PropertyBlock().GetColor(SkeletonController::BlackTintProperty),
              (engine::Color{0.5f, 0.5f, 0.5f, 1}));
}

TEST_F(SkeletonTest, LookupsAreCachedButMissesAreNotAndARebuildForgetsThem) {
    engine::Bone* fire = skeleton->FindBone("fire");
    ASSERT_TRUE(fire);
    EXPECT_EQ(skeleton->FindBone("fire"), fire);
    EXPECT_EQ(skeleton->FindBone("tail"), nullptr);
    // Asked twice on purpose: the second lookup goes through whatever the first one left behind
    // and must still give null.
    EXPECT_EQ(skeleton->FindBone("tail"), nullptr);
    EXPECT_TRUE(skeleton->FindSlot("face1"));
    // This and the step below move the counter and the playing flag off their starting values, so
    // that the checks after Initialize show a real reset.
    skeleton->PlayAnimation("run", true, 0);
    skeleton->OnFrameMove(0.1f, true);
    // A pooled object taken again is initialised over: counters, flags and the skeleton start afresh.
    skeleton->SetRendererAlpha(0);
    skeleton->Initialize();
    // Compared with a lookup on the new skeleton itself, because a remembered pointer would still
    // lead to a bone of the old one.
    EXPECT_EQ(skeleton->FindBone("fire"), skeleton->Skeleton()->FindBone("fire")) << "bones of the new skeleton";
    EXPECT_EQ(skeleton->AnimationFrame(), 0);
    EXPECT_FALSE(skeleton->IsPlayAnimation());
    EXPECT_TRUE(skeleton->IsRender());
    EXPECT_FLOAT_EQ(skeleton->GetAlpha(), 1);
    EXPECT_EQ(skeleton->GetAnimationName(), "");
}

/// A one-bone skeleton whose animations are named `names`, each `seconds` long.
engine::SkeletonDataPtr ClipData(std::initializer_list<const char*> names, float seconds) {
    auto data = std::make_shared<engine::SkeletonData>();
    engine::BoneData root;
    root.name = "root";
    data->AddBone(root);
    // Timelines and events stay empty: these clips differ only in name and length, and the length
    // in ticks tells which data a clip came from.
    for (const char* name : names)
        data->AddAnimation(std::make_shared<engine::Animation>(name, seconds, std::vector<engine::Animation::BoneTimeline>{},
                                                               std::vector<engine::Animation::SlotTimeline>{},
                                                               std::vector<engine::Event>{}));
    return data;
}

TEST_F(SkeletonTest, ClipsFoundByNameAreThoseOfTheDataPlayingNow) {
    // The first data's clips are played until they are remembered, then the controller is given other data.
    skeleton->SetSkeletonData(ClipData({"idle", "run"}, 1));
    skeleton->Initialize();
    // Ends on "idle", which lasts 1 s here, hence the 30 ticks below.
    for (int i = 0; i < 3; ++i) {
        skeleton->PlayAnimation("run", true, 0);
        skeleton->PlayAnimation("idle", true, 0);
    }
    EXPECT_EQ(skeleton->GetAnimationFrame(), 30);

    skeleton->SetSkeletonData(ClipData({"idle"}, 2));
    skeleton->Initialize();
    skeleton->PlayAnimation("idle", true, 0);
    // 2 s * 30 = 60. A clip remembered from the first data would give 30.
    EXPECT_EQ(skeleton->GetAnimationFrame(), 60) << "the new data's idle";
    // "run" exists only in the first data, so a remembered clip would betray itself by playing
    // here.
    skeleton->PlayAnimation("run", true, 0);
    EXPECT_EQ(skeleton->GetAnimationName(), "idle") << "the new data has no run: the clip playing goes on";
    skeleton->AddAnimation("run", false);
    EXPECT_EQ(skeleton->AnimationState()->GetCurrent(0)->Next(), nullptr) << "nor is it queued";

    // Built again on the same data, it plays the same clips.
    const engine::Animation* idle = skeleton->FindAnimation("idle");
    skeleton->Initialize();
    skeleton->PlayAnimation("idle", true, 0);
    // Compares addresses: the same data hands out the same animation object, not an equal copy.
    EXPECT_EQ(&skeleton->AnimationState()->GetCurrent(0)->GetAnimation(), idle);
}

TEST_F(SkeletonTest, EachSkeletonTicksOnceAsEntitiesLeaveAndJoinAnywhereInTheList) {
    animation();
    std::vector<Entity*> actors{actor, MakeActor({.states = false}), MakeActor({.states = false}),
                                MakeActor({.states = false})};
    // Controllers are held apart from their entities because skeletons[0] is still read after its
    // component has been removed.
    std::vector<SkeletonController*> skeletons;
    for (Entity* e : actors) {
        skeletons.push_back(SkeletonOf(*e));
        ASSERT_TRUE(skeletons.back());
        skeletons.back()->PlayAnimation("idle", true, 0);
    }
    // Tick 1, with all four in the list. Ticks 2 and 3 follow one removal each, and tick 4 follows
    // the late arrival.
    Animate(1.0 / 30);
    // The second and then the first leave: those after them move up the list.
    actors[1]->RemoveComponent<SpineComponent>();
    Animate(1.0 / 30);
    actors[0]->RemoveComponent<SpineComponent>();
    Animate(1.0 / 30);
    Entity* late = MakeActor({.states = false});
    SkeletonController* lateSkeleton = SkeletonOf(*late);
    ASSERT_TRUE(lateSkeleton);
    lateSkeleton->PlayAnimation("idle", true, 0);
    Animate(1.0 / 30);
    EXPECT_EQ(skeletons[0]->AnimationFrame(), 2) << "ticked until it left";
    // Present for all four ticks, though its place moved up twice. A skipped tick would show as 3,
    // a doubled one as 5.
    EXPECT_EQ(skeletons[2]->AnimationFrame(), 4);
    EXPECT_EQ(skeletons[3]->AnimationFrame(), 4);
    // The time must agree with the counter: four steps of 1/30 s. It would catch an entry that
    // counts its frames right but is advanced by the wrong time.
    EXPECT_NEAR(skeletons[3]->AnimationState()->GetCurrent(0)->TrackTime(), 4.0f / 30, 1e-6f);
    EXPECT_EQ(lateSkeleton->AnimationFrame(), 1) << "the one that joined last ticks from then on";
}

TEST_F(SkeletonTest, LosingTheSpineComponentClearsTheTrack) {
    skeleton->PlayAnimation("run", true, 0);
    // The controller outlives the component and can still be asked; with no track left its clip
    // name is empty.
    actor->RemoveComponent<SpineComponent>();
    EXPECT_EQ(skeleton->GetAnimationName(), "");
}

} // namespace
