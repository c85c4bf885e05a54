// Actor plates, damage numbers in their groups, the flight of a number and the buff icon rows.
#include <cmath>
#include <string>

#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "tests/screens/battle/BattleWindowFixture.h"
#include "screens/battle/UiBattleHud.h"
#include "screens/battle/UiBuffIcon.h"
#include "screens/battle/UiDamageText.h"
#include "world/ecs/GameEventManager.h"
#include "world/events/UiWorldEvents.h"

namespace battle_ui {
namespace {

GameEventManager& Bus() { return GameEventManager::Instance(); }

// Goes through the event bus rather than calling the window, so each use also exercises the
// window's own subscription.
void AddHud(uint32_t guid, ACTOR_TYPE type, bool isClient = false, const std::string& name = "plate") {
    Bus().GetGameEvent<UiAddHudEvent>().SetGuid(guid).SetName(name).SetActorType(type).SetIsClient(isClient).Notify();
}

// The direction is fixed, as the tests using this helper look at grouping, digits and marks. The
// flight's direction is checked on its own in DamageTextFlightTest.
void Hit(uint32_t guid, engine::Vector3 at, int32_t value = 123, DAMAGE_TYPE type = DAMAGE_TYPE::NORMAL) {
    Bus().GetGameEvent<UiDamageEvent>()
        .SetEntityGuid(guid)
        .SetDamageValue(value)
        .SetPosition(at.x, at.y, at.z)
        .SetDamageType(type)
        .SetDirectionType(DIRECTION_TYPE::LEFT)
        .Notify();
}

/// The window open over its world, with the world's own plates, numbers and icons taken away again so that
/// each case starts from an empty overlay.
class OverlayTest : public BattleWindowTest {
protected:
    void SetUp() override {
        BattleWindowTest::SetUp();
        OpenBattle();
        // Removal is raised for every guid from 0 to 63, whether or not it has a plate. The tests
        // count on a removal for an unknown guid doing nothing.
        for (uint32_t guid = 0; guid < 64; ++guid) Bus().GetGameEvent<UiRemoveHudEvent>().SetGuid(guid).Notify();
        // Fails if the world gave a plate to an actor with a guid of 64 or more, in which case the
        // range above must grow. A fatal failure in SetUp also keeps the test body from running.
        ASSERT_EQ(window->HudCount(), 0u);
    }
};

struct PlateCase {
    ACTOR_TYPE type;
    bool isClient;
    const char* plate;  // "" = none
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base beside the one OverlayTest already has.
class PlateKinds : public OverlayTest, public ::testing::WithParamInterface<PlateCase> {};

TEST_P(PlateKinds, TheActorTypeChoosesThePlate) {
    const PlateCase c = GetParam();
    // Guid 900 lies outside the range cleared in SetUp, so the plate found under it is the one
    // added here.
    AddHud(900, c.type, c.isClient);
    // An empty name means that this type gets no plate. The case ends here because the checks
    // below dereference one.
    if (std::string(c.plate).empty()) {
        EXPECT_EQ(window->Hud(900), nullptr);
        return;
    }
    ASSERT_NE(window->Hud(900), nullptr);
    EXPECT_EQ(window->Hud(900)->Owner().Name(), c.plate);
    EXPECT_FLOAT_EQ(window->Hud(900)->GetTransform().LocalScale().x, 0.01f);
}

// PLAYER appears twice: the client flag alone decides between the player's own plate and the plate
// that monsters use. NPC and PROP get none.
INSTANTIATE_TEST_SUITE_P(Battle, PlateKinds,
                         ::testing::Values(PlateCase{ACTOR_TYPE::BOSS, false, "UiBossHud"},
                                           PlateCase{ACTOR_TYPE::MONSTER, false, "UiMonsterHud"},
                                           PlateCase{ACTOR_TYPE::PLAYER, true, "UiPlayerHud"},
                                           PlateCase{ACTOR_TYPE::PLAYER, false, "UiMonsterHud"},
                                           PlateCase{ACTOR_TYPE::NPC, false, ""},
                                           PlateCase{ACTOR_TYPE::PROP, false, ""}));

TEST_F(OverlayTest, ASecondAddForTheSameActorKeepsTheFirstPlate) {
    AddHud(901, ACTOR_TYPE::MONSTER, false, "first");
    UiBattleHud* first = window->Hud(901);
    // The second add differs in both type and name, so replacing the plate and merely relabelling
    // it would each be caught.
    AddHud(901, ACTOR_TYPE::BOSS, false, "second");
    EXPECT_EQ(window->Hud(901), first);
    EXPECT_EQ(first->NameLabel()->Text(), "first");
    EXPECT_EQ(OutCopies("UiBossHud"), 0u) << "no second plate was taken from the pool";
    // One removal must be enough after two adds: adds for the same guid are not counted.
    Bus().GetGameEvent<UiRemoveHudEvent>().SetGuid(901).Notify();
    EXPECT_EQ(OutCopies("UiMonsterHud"), 0u) << "the one plate went back";
}

TEST_F(OverlayTest, EachBarChangesOnlyWithItsOwnMaximum) {
    AddHud(0, ACTOR_TYPE::PLAYER, true);
    // The window hands out the base plate type, and the mana bar is reached through the player's
    // plate. The cast gives null if another kind was made.
    auto* hud = dynamic_cast<UiBattlePlayerHud*>(window->Hud(0));
    ASSERT_NE(hud, nullptr);
    Bus().GetGameEvent<UiUpdateBattleHudEvent>().Init().SetEntityGuid(0).SetHp(50).SetMaxHp(100).Notify();
    // The bar is read after forty frames and within a small tolerance, so it may move gradually to
    // its new value.
    driver.Frames(40);
    EXPECT_NEAR(hud->HpBar()->Value(), 0.5f, 1e-4);
    EXPECT_FLOAT_EQ(hud->MpBar()->Value(), 1.0f) << "a health-only update leaves the mana bar";
    // Only mana and its maximum are set this time. The health bar has to stay at the 0.5 that the
    // first update gave it, not fall to zero.
    Bus().GetGameEvent<UiUpdateBattleHudEvent>().Init().SetEntityGuid(0).SetMp(25).SetMaxMp(100).Notify();
    driver.Frames(40);
    EXPECT_NEAR(hud->MpBar()->Value(), 0.25f, 1e-4);
    EXPECT_NEAR(hud->HpBar()->Value(), 0.5f, 1e-4) << "a mana-only update leaves the health bar";
}

TEST_F(OverlayTest, TheEleventhNumberOpensTheNextGroupAtItsOwnHit) {
    // Ten hits fill a group, and the key is the guid with a group number: hits 1 to 10 go to {5,
    // 0} and the eleventh to {5, 1}. No frame runs between hits, so none of the numbers can leave
    // early.
    for (int i = 0; i < 10; ++i) Hit(5, {100, 200, 0});
    EXPECT_EQ(window->DamageGroupCount(), 1u);
    ASSERT_NE(window->DamageGroup({5, 0}), nullptr);
    EXPECT_EQ(window->DamageGroup({5, 0})->GetChildCount(), 10);
    // Lands away from the first ten, so a group placed at the first hit's position would be seen.
    // Its y of 250 becomes 251 for the group.
    Hit(5, {300, 250, 0});
    UiDamageGroup* next = window->DamageGroup({5, 1});
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetTransform().Position(), (engine::Vector3{300, 251, 0})) << "one unit above that hit";
}

TEST_F(OverlayTest, GroupsOfLargeGuidsNeverShareAKey) {
    // As one 32-bit product guid x 100 + n, guid 1 + 2^30 would land on guid 1's keys, and guid 42,949,673 on
    // guid 0's fifth group.
    const uint32_t far = 1u + (1u << 30);
    // The wrapped products: 100 x 2^30 is 25 x 2^32, so the far guid's first key would be 100, the
    // same as guid 1's. 42,949,673 x 100 is 4,294,967,300, which is 4 more than 2^32 and so guid
    // 0's key for group 4.
    Hit(1, {0, 0, 0});
    Hit(far, {0, 0, 0});
    // Forty hits fill groups 0 to 3 and the 41st opens group 4, the one that the last guid would
    // run into.
    for (int i = 0; i < 41; ++i) Hit(0, {0, 0, 0});
    Hit(42949673u, {0, 0, 0});
    // Each of the four groups received exactly one hit, so a shared key would show up as a count
    // of two.
    EXPECT_EQ(window->DamageGroup({1, 0})->GetChildCount(), 1);
    EXPECT_EQ(window->DamageGroup({far, 0})->GetChildCount(), 1);
    EXPECT_EQ(window->DamageGroup({0, 4})->GetChildCount(), 1) << "guid 0's fifth group holds its own 41st hit";
    EXPECT_EQ(window->DamageGroup({42949673u, 0})->GetChildCount(), 1);
}

TEST_F(OverlayTest, GroupsEmptyThemselvesAndGoBackToThePool) {
    Hit(7, {0, 0, 0});
    Hit(7, {0, 0, 0});
    // A number's flight takes 83 frames at sixty a second, as the flight test below finds, so at
    // that rate 120 frames leave a margin.
    driver.Frames(120);
    EXPECT_EQ(window->DamageGroupCount(), 0u);
    // The map's count alone is not enough: a group could leave the map and still be out of the
    // pool. Groups and texts are therefore counted in the pool as well.
    EXPECT_EQ(OutCopies("UiDamageGroup"), 0u);
    EXPECT_EQ(OutCopies("UiDamageText"), 0u);
}

TEST_F(OverlayTest, AnOldGroupLeavingDoesNotDropTheNewGroupUnderItsKey) {
    Hit(8, {0, 0, 0});
    // Retry: the maps are emptied while the first group still flies, and the new battle's first hit on the
    // same guid makes a new group under the same key.
    window->OnClickRetryButton();
    ASSERT_TRUE(driver.RunUntil([] { return GM::GetWorld() != nullptr && !GM::IsLockedWorld(); }, 600));
    // These frames age the first group, so it ends well before the group made by the next hit.
    driver.Frames(40);
    Hit(8, {0, 0, 0});
    UiDamageGroup* fresh = window->DamageGroup({8, 0});
    // Without this check the last comparison could pass with null on both sides.
    ASSERT_NE(fresh, nullptr);
    // The wait ends when a single group is out: the older one has gone back to the pool while the
    // fresh one is still flying.
    driver.RunUntil([&] { return OutCopies("UiDamageGroup") == 1; }, 200);
    EXPECT_EQ(window->DamageGroup({8, 0}), fresh) << "the first group's end left the new one in the map";
}

TEST_F(OverlayTest, AMissShowsTheMissMarkAndNoDigits) {
    // The hit carries a value of 77, so the empty label shows that a miss ignores its value and
    // not merely that there was none.
    Hit(9, {0, 0, 0}, 77, DAMAGE_TYPE::MISS);
    UiDamageGroup* group = window->DamageGroup({9, 0});
    ASSERT_NE(group, nullptr);
    // The child count is checked before the first child is taken. A group without children gives
    // null, which the assertion below reports.
    auto* text = group->Owner().ChildCount() > 0 ? group->Owner().Child(0)->GetComponent<UiDamageText>() : nullptr;
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->MissMark()->ActiveSelf());
    EXPECT_FALSE(text->CriticalMark()->ActiveSelf());
    EXPECT_EQ(text->Label()->Text(), "");
}

struct DigitsCase {
    DAMAGE_TYPE type;
    const char* text;
    bool critical;
};

class DamageDigits : public OverlayTest, public ::testing::WithParamInterface<DigitsCase> {};

TEST_P(DamageDigits, EachTypeHasItsSpriteSet) {
    const DigitsCase c = GetParam();
    // Starts as null and is filled only if both the group and its child exist, so one assertion
    // covers either being absent.
    UiDamageText* text = nullptr;
    Hit(10, {0, 0, 0}, 42, c.type);
    if (UiDamageGroup* group = window->DamageGroup({10, 0}))
        text = group->Owner().ChildCount() > 0 ? group->Owner().Child(0)->GetComponent<UiDamageText>() : nullptr;
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Label()->Text(), c.text);
    EXPECT_EQ(text->CriticalMark()->ActiveSelf(), c.critical);
    EXPECT_FALSE(text->MissMark()->ActiveSelf());
}

// The value is always 42, and each digit is added to the first sprite of its type's set: 10 for
// normal, 30 for critical, 0 for guard, 40 for health and 20 for mana. A critical 42 is thus
// sprites 34 and 32. Only the critical row expects the mark.
INSTANTIATE_TEST_SUITE_P(Battle, DamageDigits,
                         ::testing::Values(DigitsCase{DAMAGE_TYPE::NORMAL, "<sprite=14><sprite=12>", false},
                                           DigitsCase{DAMAGE_TYPE::CRITICAL, "<sprite=34><sprite=32>", true},
                                           DigitsCase{DAMAGE_TYPE::GUARD, "<sprite=4><sprite=2>", false},
                                           DigitsCase{DAMAGE_TYPE::HP_RECOVERY, "<sprite=44><sprite=42>", false},
                                           DigitsCase{DAMAGE_TYPE::MP_RECOVERY, "<sprite=24><sprite=22>", false}));

// The flight is plain arithmetic on elapsed time, so it is tested without a window, a pool or a
// world.
TEST(DamageTextFlightTest, ThePathSampledAtSixtyFramesASecond) {
    DamageTextFlight flight({10, 20}, DIRECTION_TYPE::RIGHT);
    EXPECT_EQ(flight.End().x, 10 - 300.0f) << "a hit facing right sends its number left";
    int frames = 0;
    DamageTextFlight::Pose halfway{};
    bool sawHalfway = false;
    while (!flight.IsOver()) {
        flight.Advance(1.0f / 60.0f);
        ++frames;
        // Read after the step, so the first pose is already one frame into the flight and the last
        // one lies at or past its end.
        const DamageTextFlight::Pose pose = flight.Current();
        if (frames == 1) {
            // e = 1.6 / 60, p = e / 1.2.
            const float p = (1.6f / 60.0f) / 1.2f;
            // Here e is about 0.0267 and p about 0.0222, which puts the number near x = 3.33 and y
            // = 46.07, scaled to about 0.42 by 0.75.
            EXPECT_NEAR(pose.Position.x, 10 - 300 * p, 1e-3);
            EXPECT_NEAR(pose.Position.y, 20 + 300 * (1 - std::pow(2 * (0.5f - p), 2.0f)), 1e-3);
            EXPECT_NEAR(pose.Scale.x, 0.4f + 0.6f * std::sin(p * 3.14159265f / 2), 1e-4);
            EXPECT_NEAR(pose.Scale.y, 0.5f + 1.5f * (1 - std::pow(1 - 2 * p, 4.0f)), 1e-4);
            EXPECT_FALSE(pose.Fading);
        }
        // Keeps only the first fading pose, the one just past the middle; later poses must not
        // overwrite it.
        if (!sawHalfway && pose.Fading) {
            halfway = pose;
            sawHalfway = true;
        }
    }
    // 23 fast frames reach the middle (e = 0.6133), then 60 slow ones reach 1.44.
    EXPECT_EQ(frames, 83);
    ASSERT_TRUE(sawHalfway);
    EXPECT_GT(halfway.Scale.y, 1.8f) << "tall at the middle of the arc";
    const DamageTextFlight::Pose last = flight.Current();
    // Here q measures the second half, from 0 at the middle to 1 at p = 1. The flight runs on past
    // that: at e = 1.44, p is 1.2 and q is 1.4, so the expected tint is about -0.12 and the alpha
    // about -0.92. The pose holds these raw values, not clamped ones.
    const float q = (flight.Elapsed() / 1.2f - 0.5f) * 2;
    EXPECT_NEAR(last.Tint, 1 - 0.8f * q, 1e-4);
    EXPECT_NEAR(last.Alpha, 1 - 0.5f * q * q * q * q, 1e-4);
    // The parabola used for the first frame, carried on to p = 1.2, gives 20 + 300 x (1 - 1.96) =
    // -268, far below the start.
    EXPECT_LT(last.Position.y, 20.0f) << "past the end the arc goes below its start";
}

TEST_F(OverlayTest, BuffIconsSitInTheirRowAndGoBackOnce) {
    Bus().GetGameEvent<UiAddBuffIconEvent>().SetGuid(0).SetBuffId(31).SetIsBuff(true)
        .SetAtlasName(SPRITE_ATLAS_TYPE::BuffIcon).SetIconName("buff_atk").Notify();
    Bus().GetGameEvent<UiAddBuffIconEvent>().SetGuid(3).SetBuffId(32).SetIsBuff(false)
        .SetAtlasName(SPRITE_ATLAS_TYPE::BuffIcon).SetIconName("debuff_slow").Notify();
    // The same buff id comes again, this time marked as a buff. Had it been taken as new or as a
    // change, icon 32 would have moved to the buff row or a third copy would be out.
    Bus().GetGameEvent<UiAddBuffIconEvent>().SetGuid(3).SetBuffId(32).SetIsBuff(true).Notify();
    ASSERT_NE(window->BuffIcon(31), nullptr);
    ASSERT_NE(window->BuffIcon(32), nullptr);
    EXPECT_EQ(window->BuffIcon(31)->GetTransform().Parent(), window->BuffRow());
    EXPECT_EQ(window->BuffIcon(32)->GetTransform().Parent(), window->DebuffRow()) << "a repeated add changes nothing";
    EXPECT_EQ(OutCopies("UiBuffIcon"), 2u);
    Bus().GetGameEvent<UiRemoveBuffIconEvent>().SetGuid(3).SetBuffId(99).Notify();
    EXPECT_EQ(window->BuffIconCount(), 2u) << "removing an icon never added does nothing";
    Bus().GetGameEvent<UiRemoveBuffIconEvent>().SetGuid(3).SetBuffId(32).Notify();
    EXPECT_EQ(OutCopies("UiBuffIcon"), 1u);
    // Icon 31 never gets a removal event, so closing the window has to return it. The pool can
    // still be asked afterwards because Quit closes the window without destroying it.
    window->Quit();
    EXPECT_EQ(OutCopies("UiBuffIcon"), 0u) << "closing returns the rest";
}

} // namespace
} // namespace battle_ui
