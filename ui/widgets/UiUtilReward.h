// UiUtil's reward routines the widgets show: reward names, icons and grade frames, slot filling, the tooltip and
// description texts, damage-number sprite text and the battle point.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "data/enums/BagType.h"
#include "data/enums/DamageType.h"
#include "data/enums/RewardType.h"
#include "data/values/Cost.h"
#include "data/values/Reward.h"
#include "engine/assets/SpriteAtlas.h"

class ActorStats;
class UiItemSlot;
struct NetBagData;
struct NetSkillData;

/// Part of UiUtil (see ui/framework/UiUtilCore.h); ui/util/UiUtil.h includes it. Main thread only.
namespace UiUtil {

// Literals of the reward texts and sprite fonts.
inline constexpr std::string_view WHITE_SPACE = " ";
inline constexpr std::string_view GRADE_PREFIX = "grade_";
inline constexpr std::string_view SPRITE_FONT = "<sprite={0}{1}>";
inline constexpr std::string_view SPRITE_DAMAGE_FONT = "<sprite={0}{1}>";
inline constexpr std::string_view NORMAL_DAMAGE_PREFIX = "1";
inline constexpr std::string_view CRITICAL_DAMAGE_PREFIX = "3";
inline constexpr std::string_view HP_RECOVERY_PREFIX = "4";
inline constexpr std::string_view MP_RECOVERY_PREFIX = "2";
inline constexpr std::string_view GUARD_DAMAGE_PREFIX = "";

// Reward names, icons and grades.
/// The display name of a reward, with " " and its grouped amount when `isShowAmount` and the amount is > 0.
std::string ToText(const Reward& reward, bool isShowAmount);
std::string ToText(const Cost& cost, bool isShowAmount);
/// The names of all rewards, `perLineString` between two of them.
std::string ToText(std::span<const Reward> rewards, std::string_view perLineString, bool isShowAmount);
/// The plain name of an item, equipment or costume row (which must exist); empty for other types.
std::string ToText(GOODS_TYPE type, int32_t tableId);
/// The icon of a reward type and table id; none for a missing row, atlas or sprite and for other types.
std::optional<engine::AtlasSprite> GetRewardTypeSprite(REWARD_TYPE type, int32_t tableId);
std::optional<engine::AtlasSprite> GetRewardSprtie(const Reward& reward);
std::optional<engine::AtlasSprite> GetCostSprite(const Cost& cost);
std::optional<engine::AtlasSprite> GetGoodsTypeSprite(GOODS_TYPE type, int32_t tableId);
/// The row's grade for equipment, items and costumes (the row must exist); 1 for every other type.
int32_t GetRewardGrade(REWARD_TYPE type, int32_t tableId);
/// "grade_" + grade in the ItemGradeBg atlas.
std::optional<engine::AtlasSprite> GetEquipmentGradeSlot(int32_t grade);
/// "img_card" for grade <= 2, else "grade_" + grade, in the Gacha atlas.
std::optional<engine::AtlasSprite> GetGachaGradeSlot(int32_t grade);
/// Fills a slot from a reward: icon, count, grade frame, cached reward.
void ApplyItemSlotIcon(UiItemSlot& slot, const Reward& reward);
/// Fills a slot from a bag entry (its row must exist): icon, cached reward, count, grade frame.
void ApplyItemSlotIcon(UiItemSlot& slot, const NetBagData& bagData);

// Texts.
/// Appends the reward's description lines to `builder`, or to the shared builder (emptied) when null.
std::string& AppendRewradDescription(const Reward& reward, std::string* builder = nullptr);
/// The long-press tooltip text of a reward (built in the shared builder).
std::string ToTooltipText(const Reward& reward);
/// The decimal digits of `value` as sprite-font tags of the damage type's prefix.
std::string NumberToSpriteString(int64_t value, DAMAGE_TYPE type);

// Battle point.
int32_t CalculateStatBattlePoint(ActorStats& stats);
int32_t CalculateSkillBattlePoint(const NetSkillData* hpPotion, const NetSkillData* mpPotion,
                                  std::span<NetSkillData* const> skillSlots);

} // namespace UiUtil
