// Skeleton poses: a known animation sampled at known times (keys interpolated, held and stepped, parents carried
// through to children), world rotations, keyed attachments, and the shared setup pose.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationState.h"
#include "engine/anim/Attachment.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/Skin.h"
#include "tests/support/MannequinFixture.h"

using namespace engine;

namespace {

// For positions and scales. Angles are compared with 1e-3 instead, as they are in degrees and so
// much larger numbers.
constexpr float kEps = 1e-5f;
// About 0.1768. The table below uses it in its own initialiser, so it has to stay defined above
// the table.
const float kHalfDiagonal = 0.25f * std::sqrt(0.5f); // 0.25 along 45 degrees

// The expected hand position follows from the chain of bones. The arm sits 0.5 along x from the
// hip and the hand 0.25 along the arm, so handX is hipX + 0.5 + 0.25 * cos(armRotation) and handY
// is hipY + 0.25 * sin(armRotation). At time 0 that gives (0.5, 1.25).
struct PoseCase {
    float time;
    // World position. Translate keys add to the setup position (0, 1), so the key (0.2, 0.1) puts
    // the hip at (0.2, 1.1).
    float hipX, hipY;
    float armRotation; // world, degrees
    float handX, handY;
    // Local scale, read from the bone's pose and not from its world transform.
    float handScaleX, handScaleY;
};

void PrintTo(const PoseCase& c, std::ostream* os) { *os << "t=" << c.time; }

// swing: arm rotate 0 -> -90 -> 0 over 0.5 s each (setup 90); hip translate linear to (0.2, 0.1) at 0.5, then
// held (stepped) until 1; hand scale linear from 1 to (2, 0.5).
const PoseCase kSwing[] = {
    {0, 0, 1, 90, 0.5f, 1.25f, 1, 1},
    {0.25f, 0.1f, 1.05f, 45, 0.1f + 0.5f + kHalfDiagonal, 1.05f + kHalfDiagonal, 1.25f, 0.875f},
    {0.5f, 0.2f, 1.1f, 0, 0.95f, 1.1f, 1.5f, 0.75f},
    {0.75f, 0.2f, 1.1f, 45, 0.2f + 0.5f + kHalfDiagonal, 1.1f + kHalfDiagonal, 1.75f, 0.625f},
    {0.999f, 0.2f, 1.1f, 89.82f, 0.7f + 0.25f * std::cos(89.82f * 3.14159265f / 180),
     1.1f + 0.25f * std::sin(89.82f * 3.14159265f / 180), 1.999f, 0.5005f},
    {1, 0, 1, 90, 0.5f, 1.25f, 2, 0.5f},
    // Past the end of a clip that does not loop: held at its last key.
    {3, 0, 1, 90, 0.5f, 1.25f, 2, 0.5f},
};

class SwingPose : public ::testing::TestWithParam<PoseCase> {};

TEST_P(SwingPose, IsSampledFromTheKeysAroundTheTime) {
    const PoseCase& c = GetParam();
    auto data = fixtures::Mannequin();
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    AnimationState state(data);
    ASSERT_TRUE(state.SetAnimation(0, "swing", false));
    // The order matters: Update moves the track's time, Apply writes the sampled keys into the
    // local poses, and UpdateWorldTransform carries them from parent to child. The world values
    // checked below come from that last step.
    state.Update(c.time);
    state.Apply(skeleton);
    skeleton.UpdateWorldTransform();

    const Bone* hip = skeleton.FindBone("hip");
    const Bone* arm = skeleton.FindBone("arm");
    const Bone* hand = skeleton.FindBone("hand");
    ASSERT_TRUE(hip && arm && hand);
    EXPECT_NEAR(hip->WorldX(), c.hipX, kEps);
    EXPECT_NEAR(hip->WorldY(), c.hipY, kEps);
    EXPECT_NEAR(arm->WorldRotationX(), c.armRotation, 1e-3f);
    EXPECT_NEAR(hand->WorldX(), c.handX, kEps);
    EXPECT_NEAR(hand->WorldY(), c.handY, kEps);
    EXPECT_NEAR(hand->Pose().scaleX, c.handScaleX, kEps);
    EXPECT_NEAR(hand->Pose().scaleY, c.handScaleY, kEps);
}

// No name generator is given, so the cases are numbered by their place in the table.
INSTANTIATE_TEST_SUITE_P(Times, SwingPose, ::testing::ValuesIn(kSwing));

TEST(SkeletonPose, LoopingClipWrapsAndUnkeyedBonesStayInTheSetupPose) {
    auto data = fixtures::Mannequin();
    Skeleton skeleton(data);
    AnimationState state(data);
    state.SetAnimation(0, "swing", true);
    state.Update(2.25f);
    state.Apply(skeleton);
    skeleton.UpdateWorldTransform();
    EXPECT_NEAR(skeleton.FindBone("arm")->WorldRotationX(), 45, 1e-3f) << "2.25 s into a 1 s loop is 0.25 s";
    EXPECT_NEAR(skeleton.FindBone("hip")->WorldX(), 0.1f, kEps);

    // A bone set by hand is put back to its setup pose by the next apply; one the clip does not key is left too.
    skeleton.FindBone("root")->Pose().x = 5;
    // No Update comes before this, so the clip is sampled at 0.25 again and any difference comes
    // from the reset alone.
    state.Apply(skeleton);
    skeleton.UpdateWorldTransform();
    EXPECT_EQ(skeleton.FindBone("root")->WorldX(), 0);
    // The hand hangs below the root, so a root left at 5 would show here as an x that is 5 too
    // large.
    EXPECT_NEAR(skeleton.FindBone("hand")->WorldX(), 0.1f + 0.5f + kHalfDiagonal, kEps);
}

TEST(SkeletonPose, ClearedTrackLeavesTheLastPose) {
    auto data = fixtures::Mannequin();
    Skeleton skeleton(data);
    AnimationState state(data);
    state.SetAnimation(0, "swing", false);
    state.Update(0.5f);
    state.Apply(skeleton);
    state.ClearTrack(0);
    EXPECT_EQ(state.GetCurrent(0), nullptr);
    state.Update(0.25f);
    state.Apply(skeleton);
    skeleton.UpdateWorldTransform();
    // The three possible outcomes give different angles: 0 is the pose at 0.5 left as it was, 45
    // would mean that the cleared clip had played on to 0.75, and 90 would mean a return to the
    // setup pose.
    EXPECT_NEAR(skeleton.FindBone("arm")->WorldRotationX(), 0, 1e-3f);
}

TEST(SkeletonPose, WorldToLocalRotationIsTheRotationSeenFromTheParent) {
    auto data = fixtures::Mannequin();
    Skeleton skeleton(data);
    Bone* hip = skeleton.FindBone("hip");
    Bone* arm = skeleton.FindBone("arm");
    // The poses are set by hand with no animation state, so nothing resets them before the world
    // transform is worked out.
    hip->Pose().rotation = 30;
    arm->Pose().rotation = 20;
    skeleton.UpdateWorldTransform();
    // Rotations add up along the chain: 30 from the hip and 20 from the arm.
    EXPECT_NEAR(arm->WorldRotationX(), 50, 1e-3f);
    EXPECT_NEAR(arm->WorldToLocalRotationX(), 20, 1e-3f);
    EXPECT_NEAR(hip->WorldToLocalRotationX(), 30, 1e-3f);
    // A parent mirrored on x (scale -1) turns the child's world direction but not what the parent sees.
    hip->Pose().rotation = 0;
    hip->Pose().scaleX = -1;
    skeleton.UpdateWorldTransform();
    // The arm's direction (cos 20, sin 20) becomes (-cos 20, sin 20) in the mirrored parent, which
    // is an angle of 180 - 20 = 160.
    EXPECT_NEAR(arm->WorldRotationX(), 160, 1e-3f);
    EXPECT_NEAR(arm->WorldToLocalRotationX(), 20, 1e-3f);
    // The mirror also flips the offsets: the arm's 0.5 and the hand's 0.25 * cos 20, about 0.235,
    // both point to negative x, which puts the hand near -0.735.
    EXPECT_NEAR(skeleton.FindBone("hand")->WorldX(), -0.25f * std::cos(20 * 3.14159265f / 180) - 0.5f, kEps);
}

struct FaceCase {
    float time;
    const char* face; // "" for nothing
};

TEST(SkeletonPose, AttachmentKeysChangeTheSlotAndTheSetupAttachmentShowsBeforeTheFirstKey) {
    // The times 0.25 and 0.5 fall exactly on keys and already show the new state, so a key counts
    // from its own time on. The times between keys show that an attachment is held, not blended.
    const FaceCase cases[] = {{0, "face"}, {0.2f, "face"}, {0.25f, "face_hit"}, {0.4f, "face_hit"}, {0.5f, ""},
                              {0.7f, ""}};
    for (const FaceCase& c : cases) {
        SCOPED_TRACE(c.time);
        auto data = fixtures::Mannequin();
        Skeleton skeleton(data);
        AnimationState state(data);
        state.SetAnimation(0, "hurt", false);
        state.Update(c.time);
        state.Apply(skeleton);
        // An emptied slot holds a null attachment. It is turned into an empty name so that one
        // comparison serves both kinds of case.
        const auto& shown = skeleton.FindSlot("face")->GetAttachment();
        EXPECT_EQ(shown ? shown->Name() : std::string(), c.face);
    }
}

TEST(SkeletonPose, ReplacingAnAnimationGivesItsKeyedSlotsBackTheirSetupAttachment) {
    auto data = fixtures::Mannequin();
    Skeleton skeleton(data);
    AnimationState state(data);
    state.SetAnimation(0, "hurt", false);
    state.Update(0.3f);
    state.Apply(skeleton);
    ASSERT_EQ(skeleton.FindSlot("face")->GetAttachment()->Name(), "face_hit");
    // Uses the same track, so "idle" takes the place of "hurt". Had the slot not been given back,
    // "face_hit" would stay on screen. Compare the cleared track above, which leaves the pose
    // alone.
    state.SetAnimation(0, "idle", true);
    state.Update(0.1f);
    state.Apply(skeleton);
    EXPECT_EQ(skeleton.FindSlot("face")->GetAttachment()->Name(), "face");
}

TEST(SkeletonPose, SetupAttachmentNamesAreSharedByEverySkeletonOfTheData) {
    auto data = fixtures::Mannequin();
    Skeleton first(data);
    Skeleton second(data);
    // The change is made in the shared data, not in a skeleton. Each existing skeleton picks it up
    // at its own next reset to the setup pose.
    data->FindSlot("face")->attachmentName = "face_hit";
    first.SetSlotsToSetupPose();
    second.SetSlotsToSetupPose();
    EXPECT_EQ(first.FindSlot("face")->GetAttachment()->Name(), "face_hit");
    EXPECT_EQ(second.FindSlot("face")->GetAttachment()->Name(), "face_hit");
    data->FindSlot("face")->attachmentName.clear();
    first.SetSlotsToSetupPose();
    EXPECT_EQ(first.FindSlot("face")->GetAttachment(), nullptr);
    // A new skeleton of the same data starts from the changed setup pose.
    Skeleton third(data);
    EXPECT_EQ(third.FindSlot("face")->GetAttachment(), nullptr);
    // Only the attachment name was changed, so the slot's setup colour must still be there.
    EXPECT_EQ(third.FindSlot("face")->GetColor(), Color(1, 128 / 255.0f, 128 / 255.0f, 1));
}

TEST(SkeletonPose, SkinsOverrideTheDefaultSkinBySlotAndName) {
    auto data = fixtures::Mannequin();
    Skeleton skeleton(data);
    // Kept as a shared pointer so that it can be compared by identity at the end, after the skins
    // have been switched.
    const AttachmentPtr plain = skeleton.FindSlot("weapon")->GetAttachment();
    ASSERT_TRUE(plain);
    ASSERT_TRUE(skeleton.SetSkin("gold"));
    // Setting the skin swaps the shown attachment at once, with no reset of the slots in between.
    const AttachmentPtr gold = skeleton.FindSlot("weapon")->GetAttachment();
    ASSERT_TRUE(gold);
    EXPECT_NE(gold, plain);
    EXPECT_EQ(static_cast<const RegionAttachment&>(*gold).width, 0.6f);
    // Slots the skin lacks fall back to the default skin.
    EXPECT_EQ(skeleton.GetAttachment(skeleton.FindSlot("body")->Index(), "body"),
              data->DefaultSkin()->GetAttachment(0, "body"));
    // An unknown skin name is refused through the return value.
    EXPECT_FALSE(skeleton.SetSkin("missing"));
    EXPECT_TRUE(skeleton.SetAttachment("weapon", ""));
    EXPECT_EQ(skeleton.FindSlot("weapon")->GetAttachment(), nullptr);
    // Emptying a slot counts as success, but an attachment name found in no skin, or an unknown
    // slot as in the next line, gives false.
    EXPECT_FALSE(skeleton.SetAttachment("weapon", "axe"));
    EXPECT_FALSE(skeleton.SetAttachment("tail", "sword"));
    // Without a skin the skeleton shows the default skin again once its slots are reset.
    ASSERT_TRUE(skeleton.SetSkin(""));
    skeleton.SetSlotsToSetupPose();
    EXPECT_EQ(skeleton.FindSlot("weapon")->GetAttachment(), plain);
}

TEST(SkeletonPose, LookupsFindBonesAndSlotsByNameAndMissOtherwise) {
    auto data = fixtures::Mannequin();
    Skeleton skeleton(data);
    EXPECT_EQ(skeleton.FindBone("hand")->Parent(), skeleton.FindBone("arm"));
    EXPECT_EQ(skeleton.RootBone(), skeleton.FindBone("root"));
    // Names are matched with case, so a capital letter is enough to miss; the animation lookup
    // below does the same.
    EXPECT_EQ(skeleton.FindBone("Hand"), nullptr);
    EXPECT_EQ(skeleton.FindSlot("weapon")->GetBone().Name(), "hand");
    EXPECT_EQ(skeleton.FindSlot("nothing"), nullptr);
    EXPECT_EQ(data->FindAnimation("swing")->Duration(), 1);
    EXPECT_EQ(data->FindAnimation("SWING"), nullptr);
    EXPECT_EQ(data->FindEvent("hit")->intValue, 7);
    ASSERT_EQ(skeleton.DrawOrder().size(), 3u);
    // The weapon comes last and is therefore drawn over the other slots.
    EXPECT_EQ(skeleton.DrawOrder()[2]->Name(), "weapon");
}

} // namespace
