// The six skill buttons: filling, cooldowns, mana state, toggles, presses and a held channel.
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "tests/screens/battle/BattleWindowFixture.h"
#include "screens/battle/UiBattleHud.h"
#include "screens/battle/UiBattleSkillButton.h"
#include "world/ecs/GameEventManager.h"
#include "world/events/BattleEvents.h"
#include "world/events/UiWorldEvents.h"

namespace battle_ui {
namespace {

// The conversion runs at thirty ticks to the second.
struct CooldownCase {
    int32_t ticks;
    int32_t seconds;
};

class CooldownSeconds : public ::testing::TestWithParam<CooldownCase> {};

TEST_P(CooldownSeconds, RoundUpToWholeSeconds) {
    EXPECT_EQ(UiBattleSkillButton::CooldownSeconds(GetParam().ticks), GetParam().seconds);
}

// Rounding goes up, so one remaining tick still shows 1, and 0 appears only when the cooldown is
// over. The cases sit on both sides of a boundary: 30 ticks give 1 and 31 give 2, 60 give 2 and 61
// give 3.
INSTANTIATE_TEST_SUITE_P(Battle, CooldownSeconds,
                         ::testing::Values(CooldownCase{31, 2}, CooldownCase{30, 1}, CooldownCase{1, 1},
                                           CooldownCase{60, 2}, CooldownCase{61, 3}, CooldownCase{0, 0}));

/// The skill buttons with the world's own fill events replaced by the test's, and every skill request counted.
class SkillButtonTest : public BattleWindowTest {
protected:
    void SetUp() override {
        BattleWindowTest::SetUp();
        OpenBattle();
        // Added after the battle is open, so requests raised while the world was being set up are
        // not recorded.
        GameEventManager::Instance().AddObserver<SkillActiveEvent>(
            ObserverKey::Of(this, 1), SkillActiveEvent::TypedNotifyCallback([this](SkillActiveEvent& e) {
                // Values are copied out of the event, and the target list is reduced to whether it
                // was null, so no record holds a pointer into an event that has passed.
                requests.push_back({e.SkillId, e.Level, e.EntityGuid, e.TargetGuids == nullptr, e.IsPassive});
            }));
    }
    void TearDown() override {
        // Must use the key given in SetUp and run before the base teardown: the callback captures
        // this fixture, and closing the window or its world could otherwise still reach it.
        GameEventManager::Instance().RemoveObserver<SkillActiveEvent>(ObserverKey::Of(this, 1));
        BattleWindowTest::TearDown();
    }
    // The default level of 3 is what a press is later expected to send back in its request.
    void Fill(ACTIVE_SKILL_SLOT_TYPE slot, int32_t skillId, bool enabled = true,
              SKILL_ACTIVE_TYPE type = SKILL_ACTIVE_TYPE::INSTANT, int32_t level = 3) {
        GameEventManager::Instance()
            .GetGameEvent<UiChangeSkillEvent>()
            .SetSkillSlotType(slot)
            .SetSkillId(skillId)
            .SetSkillLevel(level)
            .SetEnabled(enabled)
            .SetSkillActiveType(type)
            .Notify();
    }
    // Names a skill and no slot, so the window has to find the button that currently holds that
    // skill.
    void Cooldown(int32_t skillId, int32_t current, int32_t max) {
        GameEventManager::Instance()
            .GetGameEvent<UiChangeSkillCooldownEvent>()
            .SetSkillId(skillId)
            .SetCurrentCooldownTick(current)
            .SetMaxCooldownTick(max)
            .Notify();
    }
    // Guid 0 is the client, whose mana decides whether the buttons are affordable.
    void Mana(int32_t mp, int32_t maxMp) {
        GameEventManager::Instance().GetGameEvent<UiUpdateBattleHudEvent>().Init().SetEntityGuid(0).SetMp(mp).SetMaxMp(maxMp).Notify();
    }
    // The slot's enum value is used directly as the button's index, so the enum's order has to
    // match the window's. The result is dereferenced unchecked: pass only slots that have a
    // button.
    UiBattleSkillButton& Slot(ACTIVE_SKILL_SLOT_TYPE slot) { return *window->SkillButton(static_cast<size_t>(slot)); }

    struct Request {
        int32_t skillId, level;
        uint32_t guid;
        bool noTargets, passive;
        // The defaulted comparison covers every field, so a test can compare whole lists of
        // requests, count and order included. The initialisers used here follow the order of
        // declaration.
        bool operator==(const Request&) const = default;
    };
    std::vector<Request> requests;
};

TEST_F(SkillButtonTest, AFilledSlotShowsItsSkillAndAPressAsksTheWorldToUseIt) {
    Fill(ACTIVE_SKILL_SLOT_TYPE::HP, 1000);
    UiBattleSkillButton& hp = Slot(ACTIVE_SKILL_SLOT_TYPE::HP);
    EXPECT_EQ(hp.GetSkillId(), 1000);
    EXPECT_TRUE(hp.SkillIcon()->Owner().ActiveSelf());
    EXPECT_FALSE(hp.CooldownImage()->Owner().ActiveSelf());
    hp.OnClick();
    // Comparing the whole list also proves that one press sends one request: skill 1000 at level 3
    // from guid 0, without targets and not passive.
    EXPECT_EQ(requests, (std::vector<Request>{{1000, 3, 0, true, false}}));
}

TEST_F(SkillButtonTest, AnEmptySlotHidesItsIconAndSendsNothing) {
    // Skill id 0 marks an empty slot.
    Fill(ACTIVE_SKILL_SLOT_TYPE::SKILL_1, 0);
    UiBattleSkillButton& slot = Slot(ACTIVE_SKILL_SLOT_TYPE::SKILL_1);
    EXPECT_FALSE(slot.SkillIcon()->Owner().ActiveSelf());
    slot.OnClick();
    EXPECT_TRUE(requests.empty());
}

TEST_F(SkillButtonTest, TheCooldownOverlayFollowsItsSkillOnly) {
    Fill(ACTIVE_SKILL_SLOT_TYPE::MP, 1100);
    UiBattleSkillButton& mp = Slot(ACTIVE_SKILL_SLOT_TYPE::MP);
    // The tick count sits just above a whole second: 31 ticks show 2 and the next tick, 30, shows
    // 1. The fill is the remaining share, 31 / 120 or about 0.26.
    Cooldown(1100, 31, 120);
    EXPECT_TRUE(mp.CooldownImage()->Owner().ActiveSelf());
    EXPECT_FLOAT_EQ(mp.CooldownImage()->FillAmount(), 31.0f / 120.0f);
    EXPECT_EQ(mp.CooldownLabel()->Text(), "2");
    Cooldown(1100, 30, 120);
    EXPECT_EQ(mp.CooldownLabel()->Text(), "1");
    // Sends zero for a foreign skill, the value that would clear the overlay if it reached this
    // button by mistake.
    Cooldown(4242, 0, 120);
    EXPECT_EQ(mp.CooldownTick(), 30) << "a cooldown of a skill that no button holds changes nothing";
    Cooldown(1100, 0, 120);
    EXPECT_FALSE(mp.CooldownImage()->Owner().ActiveSelf());
    EXPECT_EQ(mp.CooldownTick(), 0);
}

TEST_F(SkillButtonTest, RefillingASlotDropsTheOldSkill) {
    Fill(ACTIVE_SKILL_SLOT_TYPE::HP, 1000);
    Fill(ACTIVE_SKILL_SLOT_TYPE::HP, 1100);
    EXPECT_EQ(window->ActiveSkillButton(1000), nullptr);
    // The cooldown is sent under the replaced skill's id. If the button still answered to it, its
    // tick would read 45 instead of 0.
    Cooldown(1000, 45, 90);
    EXPECT_EQ(Slot(ACTIVE_SKILL_SLOT_TYPE::HP).CooldownTick(), 0) << "the old skill's cooldown no longer reaches it";
}

TEST_F(SkillButtonTest, ADisabledSlotCannotBePressedButShowsItsCooldown) {
    Fill(ACTIVE_SKILL_SLOT_TYPE::HP, 1000, false);
    UiBattleSkillButton& hp = Slot(ACTIVE_SKILL_SLOT_TYPE::HP);
    EXPECT_FALSE(hp.Button()->Interactable());
    // Sixty ticks make two seconds. Being disabled blocks the press only; cooldown events still
    // reach the button.
    Cooldown(1000, 60, 60);
    EXPECT_EQ(hp.CooldownLabel()->Text(), "2");
}

TEST_F(SkillButtonTest, ManaGreysOutWhatTheClientCannotPay) {
    Fill(ACTIVE_SKILL_SLOT_TYPE::HP, 1000);
    UiBattleSkillButton& hp = Slot(ACTIVE_SKILL_SLOT_TYPE::HP);
    // The cost is set by hand after the fill, so the test does not depend on what the sample
    // content asks for this skill.
    hp.SetRequireMp(50);
    Mana(10, 500);
    EXPECT_FALSE(hp.MpState());
    EXPECT_LT(hp.SkillIcon()->GetColor().r, 1.0f) << "grey";
    Mana(0, 0);
    EXPECT_FALSE(hp.MpState()) << "a health-only update never changes the mana state";
    // Exactly the cost: owning 50 for a skill that needs 50 is enough, and the icon gets its full
    // colour back.
    Mana(50, 500);
    EXPECT_TRUE(hp.MpState());
    EXPECT_EQ(hp.SkillIcon()->GetColor(), engine::Color::White());
}

TEST_F(SkillButtonTest, TheToggleMarkShowsWhileTheSkillIsOn) {
    Fill(ACTIVE_SKILL_SLOT_TYPE::SKILL_0, 1000, true, SKILL_ACTIVE_TYPE::TOGGLE);
    UiBattleSkillButton& slot = Slot(ACTIVE_SKILL_SLOT_TYPE::SKILL_0);
    // The toggle event carries the skill's id, not the slot, so it reaches the button through the
    // skill that the fill above gave it.
    GameEventManager::Instance().GetGameEvent<UiChangeSkillToggleEvent>().SetSkillId(1000).SetIsOn(true).Notify();
    EXPECT_TRUE(slot.ToggleMark()->ActiveSelf());
    GameEventManager::Instance().GetGameEvent<UiChangeSkillToggleEvent>().SetSkillId(1000).SetIsOn(false).Notify();
    EXPECT_FALSE(slot.ToggleMark()->ActiveSelf());
}

TEST_F(SkillButtonTest, AHeldChannelAsksOncePerFrameOnlyWhileReady) {
    Fill(ACTIVE_SKILL_SLOT_TYPE::SKILL_2, 1000, true, SKILL_ACTIVE_TYPE::CHANNELING);
    UiBattleSkillButton& slot = Slot(ACTIVE_SKILL_SLOT_TYPE::SKILL_2);
    // The cooldown is set before the press, so neither the press itself nor the five held frames
    // may send a request.
    Cooldown(1000, 20, 20);
    slot.OnPointDown();
    driver.Frames(5);
    EXPECT_TRUE(requests.empty()) << "nothing while it cools down";
    // The cooldown ends while the button is still held. No second press follows, so the requests
    // after this come from the hold alone.
    Cooldown(1000, 0, 20);
    driver.Frames(4);
    EXPECT_EQ(requests.size(), 4u) << "one request a frame";
    slot.OnPointerUp();
    // Frames run on after the release, and the count has to stay at four.
    driver.Frames(3);
    EXPECT_EQ(requests.size(), 4u);
    EXPECT_FALSE(slot.IsChanneling());
}

} // namespace
} // namespace battle_ui
