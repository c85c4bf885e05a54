// Reward names with amounts, icons and grade frames, slot filling, tooltip texts, damage-number sprite text and
// the battle point, over the sample tables and the content's atlases.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/stats/ActorStats.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "player/extensions/ExtensionsText.h"
#include "records/NetBagData.h"
#include "records/NetProgressData.h"
#include "tests/support/SharedUiTestSupport.h"
#include "ui/widgets/UiItemSlot.h"

using namespace ui_test;

namespace {

// Compares what the UiUtil helpers return with exact strings and image names, so the expectations
// are tied to the rows of the sample tables and to the atlas names. Names, icons, item slots and
// tooltips need those tables and run on the shared UI fixture. Damage numbers and the battle point
// are worked out from their arguments alone and run as plain parameterised tests. Where coloured
// or sized text is expected, it is put together with the same Extensions helpers, so the markup
// itself is not spelled out here.
class RewardTextTest : public SharedUiTest {};

// One row of the name table. `name` becomes part of the test's name, so it must be unique in the
// suite and hold only letters, digits or underscores.
struct NameCase {
    const char* name;
    Reward reward;
    bool showAmount;
    std::string expected;
};

// SharedUiTest is already a gtest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class RewardNameTest : public SharedUiTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(RewardNameTest, DisplayNameWithGroupedAmount) {
    const NameCase& c = GetParam();
    EXPECT_EQ(UiUtil::ToText(c.reward, c.showAmount), c.expected);
}

// The name and the amount are joined by a space, with thousands grouped: 1500 gives "골드 1,500". An
// amount of 0 drops both the number and the space. A missing table row only empties the name, so
// unknown item 999999 with amount 3 still yields " 3", leading space included.
INSTANTIATE_TEST_SUITE_P(
    Names, RewardNameTest,
    ::testing::Values(
        NameCase{"GoldWithAmount", Reward(REWARD_TYPE::GOLD, 0, 1500), true, "골드 1,500"},
        NameCase{"RedGoldIsAlsoGold", Reward(REWARD_TYPE::RED_GOLD, 0, 20), true, "골드 20"},
        NameCase{"AmountHidden", Reward(REWARD_TYPE::GOLD, 0, 1500), false, "골드"},
        NameCase{"NoAmountNoNumber", Reward(REWARD_TYPE::GOLD, 0, 0), true, "골드"},
        NameCase{"Diamond", Reward(REWARD_TYPE::DIAMOND, 0, 300), true, "다이아 300"},
        NameCase{"Points", Reward(REWARD_TYPE::STAT_POINT, 0, 5), true, "스텟 포인트 5"},
        NameCase{"Skill", Reward(REWARD_TYPE::SKILL, 10001, 0), true, "전사 기본 공격"},
        NameCase{"Token", Reward(REWARD_TYPE::TOKEN, 500000, 12), true, "우정 포인트 12"},
        NameCase{"UnknownItemIsEmpty", Reward(REWARD_TYPE::ITEM, 999999, 3), true, " 3"},
        NameCase{"UnknownTokenIsEmpty", Reward(REWARD_TYPE::TOKEN, 7, 0), true, ""},
        NameCase{"BenefitHasNoName", Reward(REWARD_TYPE::BENEFIT, 1, 0), true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RewardTextTest, RowNamesAreColouredByGradeAndListsJoinWithoutATrailingBreak) {
    const std::string ticket = Extensions::ToGradeText("의상 뽑기권", ITEM_GRADE_TYPE::RARE);
    EXPECT_EQ(UiUtil::ToText(Reward(REWARD_TYPE::ITEM, 101, 2), true), ticket + " 2");
    // These two checks keep the one above meaningful: a grade helper that returned the name
    // unchanged, or lost it, would otherwise still match on both sides.
    EXPECT_NE(ticket.find("의상 뽑기권"), std::string::npos);
    EXPECT_NE(ticket, "의상 뽑기권") << "the grade colours the name";

    // The separator goes between entries only: three rewards give two line breaks, and an empty
    // list gives an empty string.
    const std::vector<Reward> list{Reward(REWARD_TYPE::GOLD, 0, 100), Reward(REWARD_TYPE::DIAMOND, 0, 5),
                                   Reward(REWARD_TYPE::EXP, 0, 7)};
    EXPECT_EQ(UiUtil::ToText(list, "\n", true), "골드 100\n다이아 5\n경험치 7");
    EXPECT_EQ(UiUtil::ToText(std::vector<Reward>{}, "\n", true), "");
    // Cost takes the amount before the index, the reverse of Reward: this is 30 of token 500002.
    EXPECT_EQ(UiUtil::ToText(Cost(REWARD_TYPE::TOKEN, 30, 500002), true), "아레나 주화 30");
    // The goods overload takes a type and an index but no amount, and the plain names are expected
    // here without colour markup.
    EXPECT_EQ(UiUtil::ToText(GOODS_TYPE::ITEM, 301), "축복 주문서");
    EXPECT_EQ(UiUtil::ToText(GOODS_TYPE::EQUIPMENT, 101001), "일반 검");
}

TEST_F(RewardTextTest, IconsAndFramesComeFromTheirAtlases) {
    // Turns a missing sprite into "none", so that absent icons can be compared as text without
    // reading an empty optional.
    const auto name = [](const std::optional<engine::AtlasSprite>& s) { return s ? s->ImageName() : "none"; };
    // RED_GOLD maps to the "gold" image and GOLD to "quorel". The enum names do not match the
    // image names, so follow these pairs when editing the mapping.
    EXPECT_EQ(name(UiUtil::GetRewardTypeSprite(REWARD_TYPE::RED_GOLD, 0)), "CommonIcon/gold");
    EXPECT_EQ(name(UiUtil::GetRewardTypeSprite(REWARD_TYPE::GOLD, 0)), "CommonIcon/quorel");
    EXPECT_EQ(name(UiUtil::GetRewardTypeSprite(REWARD_TYPE::EXP, 0)), "CommonIcon/exp");
    EXPECT_EQ(name(UiUtil::GetRewardTypeSprite(REWARD_TYPE::ITEM, 201)), "Item/box_gold");
    EXPECT_EQ(name(UiUtil::GetRewardTypeSprite(REWARD_TYPE::TOKEN, 500002)), "CommonIcon/token_arena");
    // A row the table lacks and a type without an icon both come back as an empty optional, which
    // callers have to handle.
    EXPECT_EQ(name(UiUtil::GetRewardTypeSprite(REWARD_TYPE::ITEM, 999999)), "none");
    EXPECT_EQ(name(UiUtil::GetRewardTypeSprite(REWARD_TYPE::BENEFIT, 1)), "none");
    EXPECT_EQ(name(UiUtil::GetCostSprite(Cost(REWARD_TYPE::DIAMOND, 10, 0))), "CommonIcon/diamond");
    EXPECT_EQ(name(UiUtil::GetGoodsTypeSprite(GOODS_TYPE::EQUIPMENT, 101001)), "EquipmentIcon/equip_101001");
    EXPECT_EQ(name(UiUtil::GetEquipmentGradeSlot(4)), "ItemGradeBg/grade_4");
    // Grade 2 gets the common card image while grade 3 has a frame of its own, so the image name
    // cannot be built from the grade alone.
    EXPECT_EQ(name(UiUtil::GetGachaGradeSlot(2)), "Gacha/img_card");
    EXPECT_EQ(name(UiUtil::GetGachaGradeSlot(3)), "Gacha/grade_3");
    // Equipment takes its grade from its row; a currency such as DIAMOND has none and counts as
    // grade 1.
    EXPECT_EQ(UiUtil::GetRewardGrade(REWARD_TYPE::EQUIPMENT, 103001), 3);
    EXPECT_EQ(UiUtil::GetRewardGrade(REWARD_TYPE::DIAMOND, 0), 1);
}

// The three calls share one slot on purpose of order: the second is judged by the icon the first
// one left, and the third must replace that leftover.
TEST_F(RewardTextTest, ApplyItemSlotIconSetsIconCountFrameAndReward) {
    engine::SceneObject* root = engine::InstantiateTemplate(
        *Registry().LoadWindowUI("UiItemStateSlot"), nullptr);
    ASSERT_NE(root, nullptr);
    auto* slot = root->GetComponent<UiItemSlot>();
    ASSERT_NE(slot, nullptr);
    UiUtil::ApplyItemSlotIcon(*slot, Reward(REWARD_TYPE::SKILL_POINT, 0, 30));
    EXPECT_EQ(slot->IconImage()->Sprite(), "CommonIcon/skill_point");
    // An amount above 1 switches on the label's owning object as well as setting its text; the
    // amount of 1 further down switches that object off.
    EXPECT_TRUE(slot->CountLabel()->Owner().ActiveSelf());
    EXPECT_EQ(slot->CountLabel()->Text(), "30");
    EXPECT_EQ(slot->SlotImage()->Sprite(), "ItemGradeBg/grade_1");
    EXPECT_EQ(slot->CachedReward().RewardType, REWARD_TYPE::SKILL_POINT);

    // An item the table lacks keeps the icon shown before and gets the grade-1 frame.
    UiUtil::ApplyItemSlotIcon(*slot, Reward(REWARD_TYPE::ITEM, 999999, 1));
    EXPECT_EQ(slot->IconImage()->Sprite(), "CommonIcon/skill_point");
    EXPECT_FALSE(slot->CountLabel()->Owner().ActiveSelf());
    EXPECT_EQ(slot->SlotImage()->Sprite(), "ItemGradeBg/grade_1");

    // The bag overload turns the entry into a reward: BAG_TYPE::EQUIPMENT becomes
    // REWARD_TYPE::EQUIPMENT and attr_idx becomes Index, so the cached reward reads the same
    // whichever overload filled the slot.
    NetBagData entry;
    entry.type = static_cast<int32_t>(BAG_TYPE::EQUIPMENT);
    entry.attr_idx = 103001;
    entry.amount = 1;
    UiUtil::ApplyItemSlotIcon(*slot, entry);
    EXPECT_EQ(slot->IconImage()->Sprite(), "EquipmentIcon/equip_103001");
    EXPECT_EQ(slot->SlotImage()->Sprite(), "ItemGradeBg/grade_3");
    EXPECT_EQ(slot->CachedReward().RewardType, REWARD_TYPE::EQUIPMENT);
    EXPECT_EQ(slot->CachedReward().Index, 103001);
}

// ---- tooltip texts ----

TEST_F(RewardTextTest, TooltipOfAResourceBoxEndsWithItsHours) {
    const std::string text = UiUtil::ToTooltipText(Reward(REWARD_TYPE::ITEM, 201, 1));
    // rfind with start position 0 can match only at the beginning, so this is a starts-with test
    // for the title at 150 percent and the blank line after it.
    EXPECT_EQ(text.rfind(Extensions::ToSizePercent("골드 상자", 150) + "\n\n", 0), 0u) << text;
    EXPECT_TRUE(text.ends_with("\n여신의 힘을 빌려 즉시 자동사냥 2 시간의 수익을 획득합니다.")) << text;
}

TEST_F(RewardTextTest, TooltipsByRewardType) {
    // Stat points show a bare description, while RED_GOLD below puts a sized title and a blank
    // line before its text.
    EXPECT_EQ(UiUtil::ToTooltipText(Reward(REWARD_TYPE::STAT_POINT, 0, 3)), "스테이터스를 올리는데 사용이 가능하다.");
    EXPECT_EQ(UiUtil::ToTooltipText(Reward(REWARD_TYPE::RED_GOLD, 0, 3)),
              Extensions::ToSizePercent("쿼렐골드", 150) + "\n\n반짝반짝 금화이다.\n다양한 곳에 사용 할 수 있을 것 같다.");
    EXPECT_EQ(UiUtil::ToTooltipText(Reward(REWARD_TYPE::TOKEN, 500001, 3)), "구매로 쌓인 마일리지입니다.\n");

    const std::string box = UiUtil::ToTooltipText(Reward(REWARD_TYPE::ITEM, 501, 1));
    // The choices of box 501 are listed one per line in order. Their amounts are hidden, so the 3
    // passed here does not show in the expected text.
    EXPECT_TRUE(box.ends_with("\n" + UiUtil::ToText(Reward(REWARD_TYPE::ITEM, 101, 3), false) + "\n" +
                              UiUtil::ToText(Reward(REWARD_TYPE::ITEM, 111, 3), false) + "\n다이아\n\n중에 하나를 선택 할 수 있습니다."))
        << box;

    const std::string sword = UiUtil::ToTooltipText(Reward(REWARD_TYPE::EQUIPMENT, 103001, 0));
    // The whole text is compared, so the order of the blocks and each line break count: title,
    // grade, equipment type, job after a tab, stat with a plus sign, then the line on combining.
    const std::string expected = Extensions::ToSizePercent("희귀 검", 150) + "\n\n" +
                                 Extensions::ToGradeText(ITEM_GRADE_TYPE::RARE) + "\n" +
                                 Extensions::ToEquipTypeText(EQUIP_TYPE::SWORD) + "\n\n직업\t" +
                                 Extensions::ToText(JOB_TYPE::FIGHTER) + "\n\n" + Extensions::ToText(STAT_TYPE::ATK) +
                                 " +90\n\n" + Extensions::ToColor("합성 가능", "blue") + "\n";
    EXPECT_EQ(sword, expected);

    const std::string ticket = UiUtil::ToTooltipText(Reward(REWARD_TYPE::ITEM, 111, 1));
    EXPECT_NE(ticket.find("교환 가능\n"), std::string::npos);
    EXPECT_TRUE(ticket.ends_with("\n장비 뽑기에 사용합니다.")) << ticket;
}

// ---- damage numbers ----

struct SpriteCase {
    const char* name;
    int64_t value;
    DAMAGE_TYPE type;
    const char* expected;
};

class SpriteStringTest : public ::testing::TestWithParam<SpriteCase> {};

TEST_P(SpriteStringTest, OneTagPerDigit) {
    EXPECT_EQ(UiUtil::NumberToSpriteString(GetParam().value, GetParam().type), GetParam().expected);
}

// Each decimal digit becomes one tag whose number is the type's prefix followed by the digit.
// CRITICAL has prefix 3, so 125 gives 31, 32 and 35; NORMAL has 1, so 40 gives 14 and 10. GUARD
// and MISS use the bare digit, and a value of 0 still produces one tag.
INSTANTIATE_TEST_SUITE_P(
    Damage, SpriteStringTest,
    ::testing::Values(SpriteCase{"Critical", 125, DAMAGE_TYPE::CRITICAL, "<sprite=31><sprite=32><sprite=35>"},
                      SpriteCase{"Normal", 40, DAMAGE_TYPE::NORMAL, "<sprite=14><sprite=10>"},
                      SpriteCase{"HpRecovery", 9, DAMAGE_TYPE::HP_RECOVERY, "<sprite=49>"},
                      SpriteCase{"MpRecovery", 3, DAMAGE_TYPE::MP_RECOVERY, "<sprite=23>"},
                      SpriteCase{"GuardHasNoPrefix", 7, DAMAGE_TYPE::GUARD, "<sprite=7>"},
                      SpriteCase{"MissHasNoPrefix", 0, DAMAGE_TYPE::MISS, "<sprite=0>"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- battle point ----

struct StatPointCase {
    const char* name;
    std::vector<std::pair<STAT_TYPE, int32_t>> stats;
    int32_t expected;
};

class StatBattlePointTest : public ::testing::TestWithParam<StatPointCase> {};

TEST_P(StatBattlePointTest, WeightedSumTruncated) {
    ActorStats stats;
    // Only the listed stats are set; the rest stay as a default ActorStats leaves them and must
    // add nothing to the sum.
    for (const auto& [type, value] : GetParam().stats) stats.SetStat(type, value);
    EXPECT_EQ(UiUtil::CalculateStatBattlePoint(stats), GetParam().expected);
}

// The second case shows ATK 100 alone to be worth 2000, or 20 a point. In the first, CRI_RATE 1500
// therefore brings the other 150, or 0.1 a point. Truncation comes after adding: 7.5 + 0.66 gives
// 8, whereas cutting each term first would give 7.
INSTANTIATE_TEST_SUITE_P(
    Weights, StatBattlePointTest,
    ::testing::Values(
        StatPointCase{"AttackAndCritical", {{STAT_TYPE::ATK, 100}, {STAT_TYPE::CRI_RATE, 1500}}, 2150},
        StatPointCase{"IdleRatesCountNothing", {{STAT_TYPE::ATK, 100}, {STAT_TYPE::IDLE_GOLD_RATE, 5000}}, 2000},
        StatPointCase{"MainStatsCountNothing", {{STAT_TYPE::STR, 50}, {STAT_TYPE::WIS, 50}}, 0},
        StatPointCase{"DefenceAndPools", {{STAT_TYPE::DEF, 7}, {STAT_TYPE::HP_MAX, 300}, {STAT_TYPE::MP_RECOVERY, 4}},
                      374},
        // 150 x 5 x 0.01 and 33 x 2 x 0.01 in single precision: 7.5 + 0.66 truncates to 8.
        StatPointCase{"SmallRatesTruncate", {{STAT_TYPE::CRI_DAMAGE, 150}, {STAT_TYPE::MOVE_SPEED, 33}}, 8},
        StatPointCase{"PotionRates", {{STAT_TYPE::HP_POTION_RATE, 250}, {STAT_TYPE::DEBUFF_RESISTANCE, 50}}, 3}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
