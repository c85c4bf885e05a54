// The skill detail popup: the unlearned view and acquiring, level-ups under the cap and the costs reported as one
// record on close with the mastery claims, the top level, and the equip and unequip buttons with and without a
// placing host.
#include "tests/screens/inventory/InventoryTestSupport.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "engine/templates/TemplateInstantiator.h"
#include "records/NetProgressData.h"
#include "screens/inventory/UiLobbySkillPopupWindow.h"
#include "ui/framework/MainUiController.h"
#include "ui/framework/UiMessagePopupWindow.h"
#include "ui/framework/UiSimpleMessagePopupWindow.h"
#include "ui/widgets/UiDetailWidgets.h"

using namespace inventory_test;

namespace {

// Fighter skills of the sample tables: learned from level 1 for 1 skill point, and from level 6 for 2.
constexpr int32_t FIRST = 10101, SECOND = 10102;
using R = RECORD_TYPE;

// Each test binds a skill with Show, presses the popup's OnClick handlers as a player would, and
// then reads the effect from three places: the named nodes of the popup, the Store and Player
// data, and the pending records listed by RecordKinds. The list grows through a test, so later
// expectations include the records of earlier steps.
class SkillPopupTest : public InventoryTest {
protected:
    UiLobbySkillPopupWindow& Popup() { return *root->UiLobbySkillPopupWindow(); }
    // The reference is to the stored record itself, so a test sees the popup's level changes
    // through it and can compare its address with the contents of a skill slot.
    NetSkillData& Learned(int32_t id, int32_t level = 1) { return AddRecord(Store().SkillDatas, id, level); }
    // The learned flag is derived from the pointer, so a null skill always means unlearned. The id
    // is passed separately because a null skill cannot supply one. The skill is set before the
    // popup opens.
    void Show(const NetSkillData* skill, int32_t id, bool equipped = false, bool filtered = false) {
        Popup().SetSkill(skill, id, skill != nullptr, equipped, filtered);
        Popup().Open();
    }
    // Nothing here or in Shown and Text checks for null, so each name passed must exist somewhere
    // below the popup.
    engine::SceneObject* Node(const char* name) { return engine::FindNamedDescendant(Popup().Owner(), name); }
    bool Shown(const char* name) { return Node(name)->ActiveSelf(); }
    std::string Text(const char* name) { return Node(name)->GetComponent<engine::Label>()->Text(); }
};

TEST_F(SkillPopupTest, AnUnlearnedSkillOffersItsAcquireCostAndNothingElse) {
    Show(nullptr, FIRST);
    EXPECT_EQ(Text("_textLevel"), "NEW");
    EXPECT_TRUE(Shown("_buttonAcquire"));
    for (const char* hidden : {"_buttonEquip", "_buttonUnequip", "_buttonEnhance", "_currentDescGroup"})
        EXPECT_FALSE(Shown(hidden)) << hidden;
    EXPECT_TRUE(Shown("costSlot0")) << "the acquire cost";
    EXPECT_FALSE(Shown("costSlot1"));
    // NONE is the state of a mastery step on a skill that is not learned; a claimable step reads
    // NORMAL and a claimed one REWARDED.
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(Popup().MasterySlot(i)->CurrentState(), UiMasterySlot::SLOT_STATE::NONE);
    Popup().Quit();
    // Opening and closing the popup without pressing anything must leave no record behind.
    EXPECT_TRUE(RecordKinds().empty());
}

TEST_F(SkillPopupTest, AcquiringChecksTheLevelThenTheCostThenLearnsAtLevelOne) {
    struct Case {
        const char* name;
        int32_t playerLevel, points;
        const char* toast;
        bool learned;
    };
    // SECOND needs level 6 and 2 points. Level 5 fails on the level although 10 points would do,
    // and 1 point fails on the cost although level 10 would do. With level 10 and 5 points the
    // skill is learned and 3 points remain.
    for (const Case& c : {Case{"LevelTooLow", 5, 10, "레벨이 부족합니다.", false},
                          Case{"PointsShort", 10, 1, "비용이 부족합니다.", false},
                          Case{"Learned", 10, 5, "", true}}) {
        SCOPED_TRACE(c.name);
        // Each case has to start with the skill unlearned.
        Store().SkillDatas.clear();
        // Moves the baseline up to the records already pending, so that RecordKinds covers this
        // case alone.
        keptBefore = GameRecorder::PendingRecords().size();
        Player().level = c.playerLevel;
        Player().skill_point = c.points;
        Show(nullptr, SECOND);
        Popup().OnClickAcqire();
        EXPECT_EQ(Toast(), c.toast);
        NetSkillData* skill = Store().FindSkillData(SECOND);
        EXPECT_EQ(skill != nullptr, c.learned);
        EXPECT_EQ(Player().skill_point, c.learned ? c.points - 2 : c.points);
        // The acquire record is expected right after the click, while the popup is still open;
        // level-ups, in contrast, wait for the close.
        EXPECT_EQ(RecordKinds(), c.learned ? std::vector<R>{R::ACQUIRE_SKILL} : std::vector<R>{});
        if (c.learned) {
            EXPECT_EQ(skill->level, 1);
            EXPECT_EQ(Text("_textLevel"), "레벨 1");
            EXPECT_FALSE(Shown("_buttonAcquire"));
            EXPECT_TRUE(Shown("_buttonEquip"));
        }
        Popup().Quit();
        // A message left over from one case would be read by Toast in the next, and the successful
        // case expects an empty text. The instance may be null, hence the check.
        if (auto* toast = UiSimpleMessagePopupWindow::Instance()) toast->Quit();
    }
}

TEST_F(SkillPopupTest, LevelUpsStopAtTheCapAndGoOutAsOneRecordWithTheClaimedStep) {
    Player().level = 5;  // the cap is 25
    Player().skill_point = 1000;
    NetSkillData& skill = Learned(FIRST);
    Show(&skill, FIRST);
    // From level 1 the first 24 clicks reach 25 and the other 6 are refused by the cap. The price
    // is 2 + 3 + ... + 25 = 324 points, which leaves 676 of the 1000, so the points never run out
    // before the cap is met.
    for (int i = 0; i < 30; ++i) Popup().OnClickEnhance();
    EXPECT_EQ(skill.level, 25);
    EXPECT_EQ(Popup().EnhancedCount(), 24);
    EXPECT_EQ(Toast(), "캐릭터 레벨이 부족합니다.");
    // Levels 2 to 25 cost their own level in skill points.
    EXPECT_EQ(Player().skill_point, 1000 - (2 + 25) * 24 / 2);
    ASSERT_EQ(Popup().MasterySlot(0)->CurrentState(), UiMasterySlot::SLOT_STATE::NORMAL) << "step 25 claimable";
    EXPECT_TRUE(RecordKinds().empty()) << "nothing before the popup closes";

    // The claim is not carried out by this click alone: it opens a message popup, and the step is
    // granted once that is confirmed with OK.
    Popup().OnClickMasteryReward(MASTERY_LEVEL::MASTERY25, FIRST);
    UiMessagePopupWindow::Instance()->OnClickOk();
    EXPECT_EQ(skill.mastery_reward_step, 1);
    EXPECT_EQ(Popup().MasterySlot(0)->CurrentState(), UiMasterySlot::SLOT_STATE::REWARDED);
    Popup().Quit();
    // The 24 level-ups appear as a single ENHANCE_SKILL, listed ahead of the mastery claim.
    EXPECT_EQ(RecordKinds(), (std::vector<R>{R::ENHANCE_SKILL, R::REWARD_SKILL_MASTERY}));

    // Opening the same skill again must start a new count. If the 24 level-ups of the first
    // opening were carried over, this close would report them a second time.
    Show(&skill, FIRST);
    Popup().Quit();
    EXPECT_EQ(RecordKinds().size(), 2u) << "closing without changes sends nothing";
}

TEST_F(SkillPopupTest, AShortPurseRefusesWithoutAdvancingAnything) {
    Player().skill_point = 1;  // level 2 costs 2
    NetSkillData& skill = Learned(FIRST);
    Show(&skill, FIRST);
    Popup().OnClickEnhance();
    // The level and the count of level-ups must stay in step: a count raised by the refused click
    // would produce a record on close.
    EXPECT_EQ(skill.level, 1);
    EXPECT_EQ(Popup().EnhancedCount(), 0);
    EXPECT_EQ(Toast(), "재료가 부족합니다.");
    Popup().Quit();
    EXPECT_TRUE(RecordKinds().empty());
}

TEST_F(SkillPopupTest, TheTopLevelOffersNoLevelUpAndNoNextDescription) {
    // A high player level keeps the character's own cap out of the way, so that only the skill's
    // level decides what is offered.
    Player().level = 100;
    struct Case {
        int32_t level;
        bool interactable;
        const char* caption;
        bool costs, next;
    };
    // At 99 one level-up is left, so its cost and the description of level 100 are shown. At 100
    // there is no next level, and both groups disappear while the button stays visible but
    // disabled with another caption.
    for (const Case& c : {Case{99, true, "레벨업", true, true}, Case{100, false, "강화 최대치", false, false}}) {
        SCOPED_TRACE(c.level);
        // Without this the second case would store another record under the same skill id.
        Store().SkillDatas.clear();
        NetSkillData& skill = Learned(FIRST, c.level);
        Show(&skill, FIRST);
        EXPECT_EQ(Node("_buttonEnhance")->GetComponent<engine::Button>()->Interactable(), c.interactable);
        EXPECT_EQ(Text("text_buttonEnhance"), c.caption);
        EXPECT_EQ(Shown("_costGroup"), c.costs);
        EXPECT_EQ(Shown("_nextDescGroup"), c.next);
        Popup().Quit();
    }
}

TEST_F(SkillPopupTest, TheEquipButtonsFollowTheSlotAndTheWornWeapon) {
    struct Case {
        const char* name;
        bool equipped, filtered, equip, unequip;
    };
    NetSkillData& skill = Learned(FIRST);
    // Unequip follows the equipped flag alone, even for a filtered skill, so a skill that no
    // longer fits the weapon can still be taken out. Equip needs a skill that is neither equipped
    // nor filtered.
    for (const Case& c : {Case{"Free", false, false, true, false}, Case{"Slotted", true, false, false, true},
                          Case{"FilteredFree", false, true, false, false}, Case{"FilteredSlotted", true, true, false, true}}) {
        SCOPED_TRACE(c.name);
        Show(&skill, FIRST, c.equipped, c.filtered);
        EXPECT_EQ(Shown("_buttonEquip"), c.equip);
        EXPECT_EQ(Shown("_buttonUnequip"), c.unequip);
        Popup().Quit();
    }
}

TEST_F(SkillPopupTest, EquipWithoutAHostTakesTheFirstFreeSlotOrSaysNoneIsLeft) {
    NetSkillData& skill = Learned(FIRST);
    Show(&skill, FIRST);
    Popup().OnClickEquipSkill();
    // All slots are empty at the start, so the first free one is index 0. The slot holds the
    // learned record itself, not a copy.
    EXPECT_EQ(Store().ActiveSkillData[0], &skill);
    EXPECT_FALSE(Popup().IsOpen(false));
    EXPECT_EQ(RecordKinds(), (std::vector<R>{R::SET_SKILL}));

    // Equipping closed the popup, so it is bound and opened again, this time with the equipped
    // flag set to match slot 0.
    Popup().SetSkill(&skill, FIRST, true, true, false);
    Popup().Open();
    Popup().OnClickUnequipSkill();
    EXPECT_EQ(Store().ActiveSkillData[0], nullptr);
    EXPECT_EQ(RecordKinds(), (std::vector<R>{R::SET_SKILL, R::DELETE_SKILL}));

    // Fills all four slots with other skills directly through the store. This adds no record,
    // which is why the count below is still 2.
    for (int32_t slot = 0; slot < 4; ++slot)
        Store().SetSkillSlot(&Learned(20001 + slot), static_cast<SKILL_SLOT_TYPE>(slot));
    Show(&skill, FIRST);
    Popup().OnClickEquipSkill();
    EXPECT_EQ(Toast(), "비어있는 스킬 슬롯이 없습니다.");
    EXPECT_FALSE(Popup().IsOpen(false)) << "the popup closes anyway";
    EXPECT_EQ(Store().FindActiveSkillIndex(FIRST), -1);
    EXPECT_EQ(RecordKinds().size(), 2u);

    // The equipped flag is set although no slot holds the skill, to reach the unequip handler with
    // nothing to remove.
    Show(&skill, FIRST, true);
    Popup().OnClickUnequipSkill();
    EXPECT_EQ(RecordKinds().size(), 2u) << "a skill in no slot has nothing to take out";
}

TEST_F(SkillPopupTest, AHostParentIsHandedTheSkillToPlace) {
    struct PlacingHost : UiBaseWindow, ISkillPlacingHost {
        NetSkillData* placing = nullptr;
        int refreshed = 0;
        void BeginSkillPlacing(NetSkillData* skill) override { placing = skill; }
        void RefreshSkillSlots() override { ++refreshed; }
    };
    auto* host = engine::SceneObject::Create("placingHost", &UiUtil::MainCanvas()->Owner())->AddComponent<PlacingHost>();
    NetSkillData& skill = Learned(FIRST);
    // The host has to be the popup's parent before the equip click, since the parent decides
    // whether the skill is handed over or put in the first free slot.
    Popup().SetParent(host);
    Show(&skill, FIRST);
    Popup().OnClickEquipSkill();
    EXPECT_EQ(host->placing, &skill);
    EXPECT_EQ(Store().FindActiveSkillIndex(FIRST), -1) << "the host places it";
    EXPECT_TRUE(RecordKinds().empty());
}

} // namespace
