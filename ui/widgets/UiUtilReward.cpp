// UiUtil's reward names, icons, grade frames, slot filling, damage-number sprite text and battle point.
#include "ui/widgets/UiUtilReward.h"

#include <string>

#include "core/atlas/AtlasManager.h"
#include "data/extensions/Extensions.h"
#include "data/tables/CostumeTables.h"
#include "data/tables/EquipmentTables.h"
#include "data/tables/ItemTables.h"
#include "data/tables/SkillTables.h"
#include "data/tables/TableManager.h"
#include "player/stats/BattlePointUtil.h"
#include "player/extensions/ExtensionsStat.h"
#include "player/extensions/ExtensionsText.h"
#include "records/NetBagData.h"
#include "ui/widgets/UiItemSlot.h"

namespace {

// Turns rewards, costs, goods and bag entries into names, icons, grades and filled item slots,
// using the static data tables. Currencies and points have fixed names and sprites; the other
// types are looked up by table id. Two kinds of lookup run through the code: TryFindData gives a
// pointer that is tested for null, while FindData gives a reference and so needs an id the table
// holds. Costs are routed through the reward functions, so both look the same on screen.
const TableManager& Tables() { return TableManager::Instance(); }

/// The fixed icon of a currency or point in the CommonIcon atlas; empty for the other types.
std::string_view CurrencySpriteName(REWARD_TYPE type) {
    // Callers treat an empty result as "not a currency" and go on to the table lookup, so a new
    // fixed icon only has to be added here.
    switch (type) {
    case REWARD_TYPE::RED_GOLD: return "gold";
    case REWARD_TYPE::GOLD: return "quorel";
    case REWARD_TYPE::DIAMOND: return "diamond";
    case REWARD_TYPE::SKILL_POINT: return "skill_point";
    case REWARD_TYPE::STAT_POINT: return "stat";
    case REWARD_TYPE::EXP: return "exp";
    default: return {};
    }
}

/// The atlas and icon of a table row of a costume, item, skill, equipment or token; false when the type has
/// no rows or the table lacks the id.
bool RowIcon(REWARD_TYPE type, int32_t tableId, SPRITE_ATLAS_TYPE& atlas, std::string& icon) {
    // Generic because each table has its own row type; it needs only atlas_name and icon_name. On
    // a null row the outputs stay untouched.
    auto take = [&](const auto* row) {
        if (!row) return false;
        atlas = row->atlas_name;
        icon = row->icon_name;
        return true;
    };
    switch (type) {
    case REWARD_TYPE::COSTUME: return take(Tables().CostumeTableData()->TryFindData(tableId));
    case REWARD_TYPE::ITEM: return take(Tables().ItemTableData()->TryFindData(tableId));
    case REWARD_TYPE::SKILL: return take(Tables().SkillTableData()->TryFindData(tableId));
    case REWARD_TYPE::EQUIPMENT: return take(Tables().EquipmentTableData()->TryFindData(tableId));
    case REWARD_TYPE::TOKEN: return take(Tables().TokenTableData()->TryFindData(tableId));
    default: return false;
    }
}

std::optional<engine::AtlasSprite> Sprite(SPRITE_ATLAS_TYPE atlas, std::string_view name) {
    return AtlasManager::Instance().GetSprite(atlas, name);
}

/// The grade of a costume, item or equipment row when the table holds it; 1 otherwise.
int32_t GradeOrOne(REWARD_TYPE type, int32_t tableId) {
    const TableManager& t = Tables();
    // The fallback of 1 matches the grade used for types without a graded row.
    const auto grade = [](const auto* row) { return row ? row->grade : 1; };
    switch (type) {
    case REWARD_TYPE::COSTUME: return grade(t.CostumeTableData()->TryFindData(tableId));
    case REWARD_TYPE::ITEM: return grade(t.ItemTableData()->TryFindData(tableId));
    case REWARD_TYPE::EQUIPMENT: return grade(t.EquipmentTableData()->TryFindData(tableId));
    default: return 1;
    }
}

std::string GradeName(std::string_view text, int32_t grade) {
    return Extensions::ToGradeText(text, Extensions::ToITEM_GRADE_TYPE(grade));
}

} // namespace

std::string UiUtil::ToText(const Reward& reward, bool isShowAmount) {
    const TableManager& t = Tables();
    std::string name;
    // Table rows are looked up with a null test, so an unknown id leaves the name empty instead of
    // failing. Costume, item and equipment names pass through GradeName; skill and token names are
    // used as stored.
    switch (reward.RewardType) {
    case REWARD_TYPE::RED_GOLD:
    case REWARD_TYPE::GOLD: name = "골드"; break;
    case REWARD_TYPE::DIAMOND: name = "다이아"; break;
    case REWARD_TYPE::SKILL_POINT: name = "스킬 포인트"; break;
    case REWARD_TYPE::STAT_POINT: name = "스텟 포인트"; break;
    case REWARD_TYPE::EXP: name = "경험치"; break;
    case REWARD_TYPE::COSTUME:
        if (const auto* row = t.CostumeTableData()->TryFindData(reward.Index)) name = GradeName(row->name_idx, row->grade);
        break;
    case REWARD_TYPE::ITEM:
        if (const auto* row = t.ItemTableData()->TryFindData(reward.Index)) name = GradeName(row->item_name, row->grade);
        break;
    case REWARD_TYPE::EQUIPMENT:
        if (const auto* row = t.EquipmentTableData()->TryFindData(reward.Index))
            name = GradeName(row->name_idx, row->grade);
        break;
    case REWARD_TYPE::SKILL:
        if (const auto* row = t.SkillTableData()->TryFindData(reward.Index)) name = row->name;
        break;
    case REWARD_TYPE::TOKEN:
        // FindData returns a reference with nothing to test, so the reward is validated first.
        if (Extensions::IsVailedReward(reward)) name = t.TokenTableData()->FindData(reward.Index).name_idx;
        break;
    default: break;
    }
    // A DIAMOND reward of 1500 gives "다이아", a space and ToPrice(1500); an amount of 0 or less
    // gives the name alone, even when amounts are asked for.
    if (reward.Amount > 0 && isShowAmount) return name + std::string(WHITE_SPACE) + Extensions::ToPrice(reward.Amount);
    return name;
}

std::string UiUtil::ToText(const Cost& cost, bool isShowAmount) {
    // Wrapped as a Reward, with TableId taking the place of Index, so costs and rewards share one
    // set of naming rules.
    return ToText(Reward(cost.RewardType, cost.TableId, cost.Amount), isShowAmount);
}

std::string UiUtil::ToText(std::span<const Reward> rewards, std::string_view perLineString, bool isShowAmount) {
    std::string text;
    for (size_t i = 0; i < rewards.size(); ++i) {
        // The separator goes before each entry but the first: three rewards get two separators,
        // one reward gets none, and an empty span gives an empty text.
        if (i > 0) text += perLineString;
        text += ToText(rewards[i], isShowAmount);
    }
    return text;
}

std::string UiUtil::ToText(GOODS_TYPE type, int32_t tableId) {
    // Returns the stored name without the grade text that the Reward overload adds.
    switch (type) {
    case GOODS_TYPE::ITEM: return Tables().ItemTableData()->FindData(tableId).item_name;
    case GOODS_TYPE::EQUIPMENT: return Tables().EquipmentTableData()->FindData(tableId).name_idx;
    case GOODS_TYPE::COSTUME: return Tables().CostumeTableData()->FindData(tableId).name_idx;
    default: return {};
    }
}

std::optional<engine::AtlasSprite> UiUtil::GetRewardTypeSprite(REWARD_TYPE type, int32_t tableId) {
    // Fixed icons are tried first, so tableId is ignored for currencies and points.
    if (const std::string_view fixed = CurrencySpriteName(type); !fixed.empty())
        return Sprite(SPRITE_ATLAS_TYPE::CommonIcon, fixed);
    SPRITE_ATLAS_TYPE atlas = SPRITE_ATLAS_TYPE::NONE;
    std::string icon;
    // Leaving here keeps the placeholder atlas NONE and the empty icon name from reaching the
    // atlas lookup.
    if (!RowIcon(type, tableId, atlas, icon)) return std::nullopt;
    return Sprite(atlas, icon);
}

std::optional<engine::AtlasSprite> UiUtil::GetRewardSprtie(const Reward& reward) {
    return GetRewardTypeSprite(reward.RewardType, reward.Index);
}

std::optional<engine::AtlasSprite> UiUtil::GetCostSprite(const Cost& cost) {
    return GetRewardTypeSprite(cost.RewardType, cost.TableId);
}

std::optional<engine::AtlasSprite> UiUtil::GetGoodsTypeSprite(GOODS_TYPE type, int32_t tableId) {
    const TableManager& t = Tables();
    // Takes the row by reference: the tables below must hold the id, unlike in
    // GetRewardTypeSprite, which returns none for a missing row.
    const auto icon = [](const auto& row) { return Sprite(row.atlas_name, row.icon_name); };
    switch (type) {
    case GOODS_TYPE::ITEM: return icon(t.ItemTableData()->FindData(tableId));
    case GOODS_TYPE::EQUIPMENT: return icon(t.EquipmentTableData()->FindData(tableId));
    case GOODS_TYPE::COSTUME: return icon(t.CostumeTableData()->FindData(tableId));
    default: return std::nullopt;
    }
}

int32_t UiUtil::GetRewardGrade(REWARD_TYPE type, int32_t tableId) {
    const TableManager& t = Tables();
    // Uses FindData, so the id must exist; GradeOrOne is the variant that accepts a missing row.
    switch (type) {
    case REWARD_TYPE::EQUIPMENT: return t.EquipmentTableData()->FindData(tableId).grade;
    case REWARD_TYPE::ITEM: return t.ItemTableData()->FindData(tableId).grade;
    case REWARD_TYPE::COSTUME: return t.CostumeTableData()->FindData(tableId).grade;
    default: return 1;
    }
}

std::optional<engine::AtlasSprite> UiUtil::GetEquipmentGradeSlot(int32_t grade) {
    // Grade 3 asks for "grade_3"; the number is not range-checked, so the atlas decides whether
    // there is such a frame.
    return Sprite(SPRITE_ATLAS_TYPE::ItemGradeBg, std::string(GRADE_PREFIX) + std::to_string(grade));
}

std::optional<engine::AtlasSprite> UiUtil::GetGachaGradeSlot(int32_t grade) {
    // Every grade up to 2 shares one card image, and the numbered frames begin with "grade_3".
    if (grade <= 2) return Sprite(SPRITE_ATLAS_TYPE::Gacha, "img_card");
    return Sprite(SPRITE_ATLAS_TYPE::Gacha, std::string(GRADE_PREFIX) + std::to_string(grade));
}

void UiUtil::ApplyItemSlotIcon(UiItemSlot& slot, const Reward& reward) {
    // Same order as in GetRewardTypeSprite: the fixed icon first, then the table row.
    if (const std::string_view fixed = CurrencySpriteName(reward.RewardType); !fixed.empty()) {
        slot.SetIconImage(Sprite(SPRITE_ATLAS_TYPE::CommonIcon, fixed));
    } else {
        SPRITE_ATLAS_TYPE atlas = SPRITE_ATLAS_TYPE::NONE;
        std::string icon;
        // A row the table lacks leaves the icon as it was.
        if (RowIcon(reward.RewardType, reward.Index, atlas, icon)) slot.SetIconImage(Sprite(atlas, icon));
    }
    slot.SetCount(reward.Amount);
    // Currencies, skills, tokens and unknown ids get the frame of grade 1. No lookup in this
    // overload needs the row to exist, so count, frame and reward are set in every case.
    slot.SetSlotImage(GradeOrOne(reward.RewardType, reward.Index));
    slot.SetReward(reward);
}

void UiUtil::ApplyItemSlotIcon(UiItemSlot& slot, const NetBagData& bagData) {
    const TableManager& t = Tables();
    // Stays 1 for tokens and for bag types without a case below.
    int32_t grade = 1;
    // Generic over the row type, as each table has its own; it reads only the atlas and icon
    // names.
    const auto show = [&](const auto& row) { slot.SetIconImage(Sprite(row.atlas_name, row.icon_name)); };
    // The entry stores its type in another form, so it is converted before the switch. Each case
    // then reads attr_idx as an id in that type's own table.
    switch (Extensions::ToBAG_TYPE(bagData.type)) {
    case BAG_TYPE::ITEM: {
        const auto& row = t.ItemTableData()->FindData(bagData.attr_idx);
        show(row);
        grade = row.grade;
        break;
    }
    case BAG_TYPE::EQUIPMENT: {
        const auto& row = t.EquipmentTableData()->FindData(bagData.attr_idx);
        show(row);
        grade = row.grade;
        break;
    }
    case BAG_TYPE::COSTUME: {
        const auto& row = t.CostumeTableData()->FindData(bagData.attr_idx);
        show(row);
        grade = row.grade;
        break;
    }
    case BAG_TYPE::TOKEN: show(t.TokenTableData()->FindData(bagData.attr_idx)); break;
    // Other bag types leave the icon as it was, but the reward, count and frame below are still
    // set.
    default: break;
    }
    slot.SetReward(Extensions::ToReward(bagData));
    slot.SetCount(bagData.amount);
    slot.SetSlotImage(grade);
}

std::string UiUtil::NumberToSpriteString(int64_t value, DAMAGE_TYPE type) {
    // The guard prefix is the starting value, so it also serves damage types not listed in the
    // switch.
    std::string_view prefix = GUARD_DAMAGE_PREFIX;
    switch (type) {
    case DAMAGE_TYPE::NORMAL: prefix = NORMAL_DAMAGE_PREFIX; break;
    case DAMAGE_TYPE::CRITICAL: prefix = CRITICAL_DAMAGE_PREFIX; break;
    case DAMAGE_TYPE::HP_RECOVERY: prefix = HP_RECOVERY_PREFIX; break;
    case DAMAGE_TYPE::MP_RECOVERY: prefix = MP_RECOVERY_PREFIX; break;
    default: break;
    }
    std::string text;
    // One tag per character, prefix first: 120 as CRITICAL (prefix "3") becomes
    // "<sprite=31><sprite=32><sprite=30>". The temporary string lives until the loop ends.
    for (const char digit : std::to_string(value)) {
        text += "<sprite=";
        text += prefix;
        text += digit;
        text += '>';
    }
    return text;
}

// Forwards unchanged, so a change to the formula belongs in BattlePointUtil.
int32_t UiUtil::CalculateStatBattlePoint(ActorStats& stats) { return BattlePointUtil::CalculateStatBattlePoint(stats); }

int32_t UiUtil::CalculateSkillBattlePoint(const NetSkillData* hpPotion, const NetSkillData* mpPotion,
                                          std::span<NetSkillData* const> skillSlots) {
    // The potion pointers and slots are passed on as they are; nothing is tested for null here.
    return BattlePointUtil::CalculateSkillBattlePoint(hpPotion, mpPotion, skillSlots);
}
