// The skeleton controller: clip choice by name, lengths in ticks, the tick stepping with alpha and the animation
// clock's gaps, tints, and cached lookups.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonData.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/BattleWorldSupport.h"
#include "world/view/SpineAnimationSystem.h"

namespace {

// Drives a fighter's SkeletonController in two ways and checks clips, counters, pose and tints:
// directly, through calls such as PlayAnimation and OnFrameMove, and through Animate, which
// advances a hand-driven clock and runs the animation system over its entities. Ticks and skeleton
// time are counted apart, so a long gap can add a frame but no time. Initialize puts a used
// controller back to a starting state with no clip, so one has to be played after it. The last
// test sets the two ways side by side on twin skeletons and requires equal results.
class SkeletonTest : public battle_world::BattleWorldTest {
protected:
    void SetUp() override {
        BattleWorldTest::SetUp();
        actor = MakeActor({.states = false});
        skeleton = SkeletonOf(*actor);
        // A fatal failure in SetUp keeps the test body from running, so the bodies can use the
        // pointer without checking it.
        ASSERT_TRUE(skeleton);
    }
    /// One tick of the animation system, `seconds` after the previous one.
    void Animate(double seconds) {
        // The clock moves first, because the system measures the gap since its previous run when
        // it executes.
        animationClock->Advance(seconds);
        static_cast<IEntitySystem&>(animation()).Execute();
    }
    // The system's clock starts at the first call. A test that checks times therefore calls this
    // before its first Animate; otherwise the clock would already have moved when the system
    // starts, and that first step would measure no gap.
    SpineAnimationSystem& animation() { return System<SpineAnimationSystem>(); }

    Entity* actor = nullptr;
    SkeletonController* skeleton = nullptr;
};

// The second clip is asked for over the first, and playing is the name the track must report
// afterwards; an empty string means no clip.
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
    // One step takes the frame counter off 0, so that finding it at 0 later proves the second call
    // restarted it.
    skeleton->OnFrameMove(1.0f / 30, true);
    skeleton->PlayAnimation(c.second, false, 0);
    EXPECT_EQ(skeleton->GetAnimationName(), c.playing);
    EXPECT_EQ(skeleton->AnimationFrame(), 0) << "the frame counter restarts whatever was found";
    // This holds for the empty name as well: the controller still counts as playing although its
    // track has been cleared.
    EXPECT_TRUE(skeleton->IsPlayAnimation());
    EXPECT_TRUE(skeleton->IsMeshVisible());
}

// "Run" has no exact match and is found as "run". "Jump" is found in neither form, so the clip
// from the first call stays on.
INSTANTIATE_TEST_SUITE_P(Cases, SkeletonPlay,
                         ::testing::Values(PlayCase{"Exact", "idle", "run", "run"},
                                           PlayCase{"MixedCaseFallsBackToLowerCase", "idle", "Run", "run"},
                                           PlayCase{"UnknownKeepsThePlayingClip", "run", "Jump", "run"},
                                           PlayCase{"EmptyClearsTheTrack", "run", "", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SkeletonTest, LengthsInTicksHonourTheSpeedButTheEndIgnoresIt) {
    skeleton->PlayAnimation("attack", false, 0);
    skeleton->SetAnimationSpeed(2);
    // The clip is 30 ticks long at speed 1, and 30 / 2 = 15.
    EXPECT_EQ(skeleton->GetAnimationFrame(), 15) << "1 s at speed 2";
    for (int i = 0; i < 29; ++i) skeleton->OnFrameMove(1.0f / 30, true);
    EXPECT_FALSE(skeleton->IsEndOfAnimation());
    // The frames left come from the speed-adjusted length and are not held at zero: 15 - 29 = -14.
    // A negative value therefore does not mean that IsEndOfAnimation is true.
    EXPECT_EQ(skeleton->GetRemainFrame(), 15 - 29);
    skeleton->OnFrameMove(1.0f / 30, true);
    EXPECT_TRUE(skeleton->IsEndOfAnimation()) << "after 30 frames, speed not applied";
    EXPECT_EQ(skeleton->FindAnimationFrame("dead"), 45);
    // An empty or unknown name gives a length of 0 and no error.
    EXPECT_EQ(skeleton->FindAnimationFrame(""), 0);
    EXPECT_EQ(skeleton->FindAnimationFrame("jump"), 0);
    skeleton->StopAnimation();
    // With no clip on the track there is no length to report, so the result is 0 and not the
    // stopped clip's 15.
    EXPECT_EQ(skeleton->GetAnimationFrame(), 0);
    EXPECT_FALSE(skeleton->IsLoop());
}

TEST_F(SkeletonTest, AtAlphaZeroNothingAdvancesButTheMeshIsStillRebuiltEveryTick) {
    skeleton->PlayAnimation("idle", true, 0);
    skeleton->SetRendererAlpha(0);
    EXPECT_FALSE(skeleton->IsRender());
    // Building the controller may already have counted mesh updates, so the check is on the
    // difference.
    const int64_t meshes = skeleton->MeshUpdateCount();
    Animate(1.0 / 30);
    Animate(1.0 / 30);
    EXPECT_EQ(skeleton->AnimationFrame(), 0);
    EXPECT_FLOAT_EQ(skeleton->Skeleton()->Time(), 0);
    // The two ticks count two rebuilds even though the pose stood still.
    EXPECT_EQ(skeleton->MeshUpdateCount(), meshes + 2);
    // The alpha set on the controller reaches the skeleton's own colour.
    EXPECT_FLOAT_EQ(skeleton->Skeleton()->GetColor().a, 0);
    skeleton->SetRendererAlpha(0.5f);
    Animate(1.0 / 30);
    // Any visible alpha is enough to start the counter again, and the two ticks at alpha 0 are not
    // made up for.
    EXPECT_EQ(skeleton->AnimationFrame(), 1);
}

TEST_F(SkeletonTest, AnimationsAdvanceByTheClockBetweenTicksAndAGapOverOneSecondByNothing) {
    animation(); // the system's clock starts now
    skeleton->PlayAnimation("idle", true, 0);
    skeleton->SetAnimationSpeed(2);
    Animate(0.25);
    // A gap of 0.25 s at speed 2 is 0.5 s of animation, and the track entry must agree with the
    // skeleton.
    EXPECT_FLOAT_EQ(skeleton->Skeleton()->Time(), 0.5f) << "speed 2";
    EXPECT_NEAR(skeleton->AnimationState()->GetCurrent(0)->TrackTime(), 0.5f, 1e-6f);
    // 1.5 s is over the one-second limit, so the whole gap is dropped and not cut down to one
    // second.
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
    // A queued clip is a second piece of state, beside the one playing, that has to be gone after
    // Initialize.
    skeleton->AddAnimation("attack", false);
    skeleton->SetAnimationTimeScale(3);
    for (int i = 0; i < 5; ++i) Animate(0.1);
    skeleton->Initialize();
    EXPECT_EQ(skeleton->GetAnimationName(), "");
    skeleton->PlayAnimation("attack", false, 0);
    Animate(0.5);
    // Had the time scale of 3 survived, half a second would have taken the one-second clip to 1.5
    // s, and the bone would not be half way.
    EXPECT_NEAR(skeleton->FindBone("fire")->WorldX(), 0.4f + 0.5f, 1e-5f) << "as in a fresh controller";
    // The attack queued before Initialize must not follow the one played after it.
    EXPECT_EQ(skeleton->AnimationState()->GetCurrent(0)->Next(), nullptr);
}

// In this form of stepping no time is passed in: the skeleton's time is the frame number divided
// by 30. The callback runs once in each step that is asked to render.
TEST_F(SkeletonTest, ControlledBoneSteppingTakesItsTimeFromTheFrameCounter) {
    skeleton->PlayAnimation("attack", false, 0);
    int calls = 0;
    for (int i = 0; i < 16; ++i) skeleton->OnFrameMoveWithContorlBone(true, [&] { ++calls; });
    EXPECT_EQ(calls, 16);
    EXPECT_EQ(skeleton->AnimationFrame(), 16);
    // The counter goes up after the step, so the first call poses frame 0 and the sixteenth frame
    // 15, which is 0.5 s, while the counter already reads 16.
    EXPECT_NEAR(skeleton->Skeleton()->Time(), 15.0f / 30, 1e-6f) << "frame 15 was the last stepped to";
    // With false the callback is left out, but the frame is still counted.
    skeleton->OnFrameMoveWithContorlBone(false, [&] { ++calls; });
    EXPECT_EQ(calls, 16);
    EXPECT_EQ(skeleton->AnimationFrame(), 17);
}

TEST_F(SkeletonTest, TheColourTintWaitsForTheBlackTintOrAnApply) {
    skeleton->SetColorTint({1, 0, 0, 1});
    // Setting the colour only stores it; the property block, which the mesh is drawn with, has no
    // entry for it yet.
    EXPECT_FALSE(skeleton->PropertyBlock().GetColor(SkeletonController::ColorTintProperty));
    skeleton->ApplyTint();
    EXPECT_EQ(skeleton->PropertyBlock().GetColor(SkeletonController::ColorTintProperty), (engine::Color{1, 0, 0, 1}));
    skeleton->SetColorTint({0, 1, 0, 1});
    // Setting the black tint writes both tints, so the colour goes first. In the other order the
    // new colour would wait for the next write.
    skeleton->SetBlackTint({0.5f, 0.5f, 0.5f, 1});
    EXPECT_EQ(skeleton->PropertyBlock().GetColor(SkeletonController::ColorTintProperty), (engine::Color{0, 1, 0, 1}));
    EXPECT_EQ(skeleton->PropertyBlock().GetColor(SkeletonController::BlackTintProperty),
              (engine::Color{0.5f, 0.5f, 0.5f, 1}));
}

TEST_F(SkeletonTest, LookupsAreCachedButMissesAreNotAndARebuildForgetsThem) {
    // This bone belongs to the skeleton that exists now. Initialize builds another one, so the
    // pointer is not used beyond that call.
    engine::Bone* fire = skeleton->FindBone("fire");
    ASSERT_TRUE(fire);
    EXPECT_EQ(skeleton->FindBone("fire"), fire);
    EXPECT_EQ(skeleton->FindBone("tail"), nullptr);
    // Asking again for a name that was not found gives null again, not an entry left behind by the
    // first miss.
    EXPECT_EQ(skeleton->FindBone("tail"), nullptr);
    EXPECT_TRUE(skeleton->FindSlot("face1"));
    skeleton->PlayAnimation("run", true, 0);
    skeleton->OnFrameMove(0.1f, true);
    // A pooled object taken again is initialised over: counters, flags and the skeleton start afresh.
    skeleton->SetRendererAlpha(0);
    skeleton->Initialize();
    // Comparing with a lookup on the skeleton itself exposes a stale cache, which would still hand
    // out the old skeleton's bone.
    EXPECT_EQ(skeleton->FindBone("fire"), skeleton->Skeleton()->FindBone("fire")) << "bones of the new skeleton";
    EXPECT_EQ(skeleton->AnimationFrame(), 0);
    EXPECT_FALSE(skeleton->IsPlayAnimation());
    // The alpha of 0 set just before is undone too; otherwise a pooled object last used faded out
    // would come back invisible and not animate.
    EXPECT_TRUE(skeleton->IsRender());
    EXPECT_FLOAT_EQ(skeleton->GetAlpha(), 1);
    EXPECT_EQ(skeleton->GetAnimationName(), "");
}

/// A one-bone skeleton whose animations are named `names`, each `seconds` long.
engine::SkeletonDataPtr ClipData(std::initializer_list<const char*> names, float seconds) {
    // The clips have no timelines and no events, so playing them changes no pose; the tests that
    // use this data depend on names and lengths alone.
    auto data = std::make_shared<engine::SkeletonData>();
    engine::BoneData root;
    root.name = "root";
    data->AddBone(root);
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
    // Switching between the two clips makes each call a real change of clip, and the repeats give
    // the lookup by name a chance to remember both.
    for (int i = 0; i < 3; ++i) {
        skeleton->PlayAnimation("run", true, 0);
        skeleton->PlayAnimation("idle", true, 0);
    }
    EXPECT_EQ(skeleton->GetAnimationFrame(), 30);

    // The name stays the same while the length doubles, so a remembered clip from the old data
    // would show itself by giving 30 in place of 60. Initialize follows the new data because it is
    // what rebuilds the skeleton from it.
    skeleton->SetSkeletonData(ClipData({"idle"}, 2));
    skeleton->Initialize();
    skeleton->PlayAnimation("idle", true, 0);
    EXPECT_EQ(skeleton->GetAnimationFrame(), 60) << "the new data's idle";
    skeleton->PlayAnimation("run", true, 0);
    EXPECT_EQ(skeleton->GetAnimationName(), "idle") << "the new data has no run: the clip playing goes on";
    skeleton->AddAnimation("run", false);
    // An unknown name leaves the queue alone just as it leaves the playing clip alone.
    EXPECT_EQ(skeleton->AnimationState()->GetCurrent(0)->Next(), nullptr) << "nor is it queued";

    // Built again on the same data, it plays the same clips.
    const engine::Animation* idle = skeleton->FindAnimation("idle");
    skeleton->Initialize();
    skeleton->PlayAnimation("idle", true, 0);
    // Compared by address: both builds use the same shared data, so it must be the very same clip
    // object.
    EXPECT_EQ(&skeleton->AnimationState()->GetCurrent(0)->GetAnimation(), idle);
}

TEST_F(SkeletonTest, EachSkeletonTicksOnceAsEntitiesLeaveAndJoinAnywhereInTheList) {
    animation();
    std::vector<Entity*> actors{actor, MakeActor({.states = false}), MakeActor({.states = false}),
                                MakeActor({.states = false})};
    std::vector<SkeletonController*> skeletons;
    for (Entity* e : actors) {
        // The controllers are kept by pointer because two of them are read or left behind after
        // their spine components have gone.
        skeletons.push_back(SkeletonOf(*e));
        ASSERT_TRUE(skeletons.back());
        skeletons.back()->PlayAnimation("idle", true, 0);
    }
    Animate(1.0 / 30);
    // The second and then the first leave: those after them move up the list.
    actors[1]->RemoveComponent<SpineComponent>();
    Animate(1.0 / 30);
    // The first leaves one tick later than the second, so the list shifts twice with a tick in
    // between, and a skeleton could be skipped or stepped twice at either shift.
    actors[0]->RemoveComponent<SpineComponent>();
    Animate(1.0 / 30);
    Entity* late = MakeActor({.states = false});
    SkeletonController* lateSkeleton = SkeletonOf(*late);
    ASSERT_TRUE(lateSkeleton);
    lateSkeleton->PlayAnimation("idle", true, 0);
    Animate(1.0 / 30);
    // Removing the component clears its track but leaves the counter, which stays at the two ticks
    // it took part in.
    EXPECT_EQ(skeletons[0]->AnimationFrame(), 2) << "ticked until it left";
    EXPECT_EQ(skeletons[2]->AnimationFrame(), 4);
    EXPECT_EQ(skeletons[3]->AnimationFrame(), 4);
    // The frame counter alone could hide a row mixed up with another skeleton's, so the track time
    // is checked as well: four steps of 1/30 s.
    EXPECT_NEAR(skeletons[3]->AnimationState()->GetCurrent(0)->TrackTime(), 4.0f / 30, 1e-6f);
    EXPECT_EQ(lateSkeleton->AnimationFrame(), 1) << "the one that joined last ticks from then on";
}

TEST_F(SkeletonTest, LosingTheSpineComponentClearsTheTrack) {
    skeleton->PlayAnimation("run", true, 0);
    actor->RemoveComponent<SpineComponent>();
    // The controller outlives the component, and a clip left on it would still be playing for
    // whoever uses it next.
    EXPECT_EQ(skeleton->GetAnimationName(), "");
}

/// What is done to a skeleton between two ticks of the pass, the same to the one the pass steps and to its twin
/// stepped by hand; a read gives what it read, a change 0.
struct TouchCase {
    const char* name;
    // The result is kept for an exact comparison between the two skeletons, so a read has to
    // return the value unrounded.
    std::function<double(SkeletonController&)> touch;
};

class SkeletonTouched : public SkeletonTest, public ::testing::WithParamInterface<TouchCase> {};

// The pass takes most ticks in rows of its own, apart from the skeleton; whatever reads or changes the skeleton,
// at any moment, must find it as the ticks stepped one by one on the objects leave it.
TEST_P(SkeletonTouched, ItStandsAsTicksSteppedOnItWouldLeaveIt) {
    // Started before the first Animate so that the pass's first step is a full 1/32 s like the
    // twin's; otherwise the twin would be one step ahead from the start.
    animation();
    // The twin belongs to no entity, so the pass does not step it and the calls in the loop are
    // its only steps.
    engine::SceneObject* object = engine::SceneObject::Create("twin");
    auto* twin = object->AddComponent<SkeletonController>();
    twin->SetSkeletonData(battle_world::FighterData());
    twin->Initialize();
    int completions[2] = {0, 0};
    SkeletonController* both[2] = {skeleton, twin};
    for (int k = 0; k < 2; ++k) {
        both[k]->PlayAnimation("idle", true, 0);
        // The callback sits on this one track entry, so a clip played later does not add to the
        // count. k is captured by value because the loop variable is gone by the time the callback
        // runs.
        both[k]->AnimationState()->GetCurrent(0)->SetOnComplete([&completions, k](engine::TrackEntry&) {
            ++completions[k];
        });
    }
    // The two controllers were set up differently and may start from different counts, so only the
    // updates made from here on are compared.
    const int64_t meshes[2] = {skeleton->MeshUpdateCount(), twin->MeshUpdateCount()};
    // A step of 1/32 s counts exactly in the clock's microseconds, so the hand step is the pass's very step. The
    // one-second clip loops twice and a half; the touches come between its second and third passes, and late.
    std::vector<double> seen[2];
    // Eighty steps of 1/32 s make 2.5 s. Tick 45 comes at 1.40625 s and tick 78 at 2.4375 s; the
    // two ticks after the second touch show that a change carries on into later steps.
    for (int tick = 1; tick <= 80; ++tick) {
        Animate(1.0 / 32);
        twin->OnFrameMove(1.0f / 32, true);
        // OnFrameMove does not stand for a whole tick of the pass, which also counts a mesh
        // update, so the twin's mesh is updated by hand to keep the counts level.
        twin->UpdateMesh();
        if (tick == 45 || tick == 78)
            for (int k = 0; k < 2; ++k) seen[k].push_back(GetParam().touch(*both[k]));
    }
    // Both vectors hold two values. They are compared exactly, here and below, because both ways
    // must do the same arithmetic in the same order; a tolerance would hide a drift that grows
    // with time.
    EXPECT_EQ(seen[0], seen[1]) << "what was read between ticks";
    EXPECT_EQ(skeleton->AnimationFrame(), twin->AnimationFrame());
    EXPECT_EQ(skeleton->MeshUpdateCount() - meshes[0], twin->MeshUpdateCount() - meshes[1]);
    EXPECT_EQ(completions[0], completions[1]);
    EXPECT_EQ(skeleton->Skeleton()->Time(), twin->Skeleton()->Time());
    EXPECT_EQ(skeleton->GetAnimationName(), twin->GetAnimationName());
    const engine::TrackEntryPtr entries[2] = {skeleton->AnimationState()->GetCurrent(0),
                                              twin->AnimationState()->GetCurrent(0)};
    // A touch that clears the track leaves no entry on either side. The first check makes sure
    // that they agree on this, and times are read only where there is an entry.
    ASSERT_EQ(!entries[0], !entries[1]);
    if (entries[0]) {
        EXPECT_EQ(entries[0]->TrackTime(), entries[1]->TrackTime());
    }
    // The bones are read after the last tick, so the final pose has to be right even in the cases
    // whose touch did not read one.
    EXPECT_EQ(skeleton->FindBone("fire")->WorldX(), twin->FindBone("fire")->WorldX());
    EXPECT_EQ(skeleton->FindBone("fire")->WorldY(), twin->FindBone("fire")->WorldY());
    // The test made this object itself, outside the world, so it also has to remove it.
    engine::Destroy(object);
}

// Each touch is made twice, at ticks 45 and 78, so it must also work on a skeleton it has already
// changed. One that goes through GetCurrent(0) must leave an entry on the track, or the second
// call would have nothing to act on.
INSTANTIATE_TEST_SUITE_P(
    Cases, SkeletonTouched,
    ::testing::Values(
        TouchCase{"Nothing", [](SkeletonController&) { return 0.0; }},
        TouchCase{"ABoneRead", [](SkeletonController& c) -> double { return c.FindBone("fire")->WorldX(); }},
        TouchCase{"TheMeshRead",
                  [](SkeletonController& c) -> double {
                      // A mesh without vertices gives -1, so an empty mesh on one side only still
                      // shows as a difference.
                      const auto& vertices = c.Mesh().vertices;
                      return vertices.empty() ? -1.0 : vertices.back().position.x;
                  }},
        TouchCase{"TheMeshUpdatesRead",
                  [](SkeletonController& c) -> double { return static_cast<double>(c.MeshUpdateCount()); }},
        TouchCase{"TheFramesLeftRead", [](SkeletonController& c) -> double { return c.GetRemainFrame(); }},
        TouchCase{"TheEndAsked", [](SkeletonController& c) -> double { return c.IsEndOfAnimation(); }},
        TouchCase{"TheSkeletonTimeRead", [](SkeletonController& c) -> double { return c.Skeleton()->Time(); }},
        TouchCase{"TheTrackTimeRead",
                  [](SkeletonController& c) -> double { return c.AnimationState()->GetCurrent(0)->TrackTime(); }},
        TouchCase{"TheAnimationTimeRead",
                  [](SkeletonController& c) -> double {
                      // Unlike the track time, this wraps with the loop: at tick 45 the track
                      // stands at 1.40625 s and the one-second clip at 0.40625 s.
                      return c.AnimationState()->GetCurrent(0)->AnimationTime();
                  }},
        TouchCase{"TheSpeedChanged", [](SkeletonController& c) { c.SetAnimationSpeed(1.5f); return 0.0; }},
        TouchCase{"TheStateTimeScaleChanged",
                  [](SkeletonController& c) {
                      // The state's scale is a factor apart from the controller's speed and from
                      // the entry's own scale, and each of the three has its own case because each
                      // has to reach the pass separately.
                      c.SetAnimationTimeScale(0.75f);
                      return 0.0;
                  }},
        TouchCase{"TheEntryTimeScaleChanged",
                  [](SkeletonController& c) { c.AnimationState()->GetCurrent(0)->SetTimeScale(2); return 0.0; }},
        TouchCase{"TheTrackTimeSet",
                  [](SkeletonController& c) { c.AnimationState()->GetCurrent(0)->SetTrackTime(0.9f); return 0.0; }},
        TouchCase{"TheLoopTurnedOff",
                  [](SkeletonController& c) { c.AnimationState()->GetCurrent(0)->SetLoop(false); return 0.0; }},
        TouchCase{"AClipQueued", [](SkeletonController& c) { c.AddAnimation("run", true); return 0.0; }},
        TouchCase{"AnotherClipPlayed", [](SkeletonController& c) { c.PlayAnimation("attack", false, 0); return 0.0; }},
        TouchCase{"Stopped", [](SkeletonController& c) { c.StopAnimation(); return 0.0; }},
        TouchCase{"FadedOut", [](SkeletonController& c) { c.SetRendererAlpha(0); return 0.0; }},
        TouchCase{"PosedByHand", [](SkeletonController& c) { c.AnimationState()->Apply(*c.Skeleton()); return 0.0; }},
        TouchCase{"SteppedByHand", [](SkeletonController& c) { c.OnFrameMove(1.0f / 32, true); return 0.0; }},
        TouchCase{"InitialisedAgain",
                  [](SkeletonController& c) {
                      c.Initialize();
                      // Initialize leaves the track empty, so a clip is played to give the
                      // remaining ticks something to advance. It has another name than the first
                      // one, which shows a pass still stepping the old clip.
                      c.PlayAnimation("run", true, 0);
                      return 0.0;
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
