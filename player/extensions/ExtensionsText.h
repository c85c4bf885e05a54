// Extensions display texts: names, units, prices, timers, comparison lines and rich-text markup of game values.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/enums/EquipType.h"
#include "data/enums/ItemGradeType.h"
#include "data/enums/JobType.h"
#include "data/enums/MarketCategory.h"
#include "data/enums/StatType.h"
#include "data/tables/SharedTableEnums.h"
#include "data/tables/TableEnums.h"
#include "data/values/Stat.h"

class ActorStats;
class TimeSpan;
struct EquipmentRecordData;
struct SkillTable_SkillData;

/// Kind of a mail; its number travels in mail records.
enum class MAIL_TYPE : int32_t {
    NONE = 0,
    NORMAL = 1,
    ADMIN = 2,
    SERVER_CHECK = 3,
    PURCHASE_REWARD = 4,
    COUPON_REWARD = 5,
    TUTORIAL_REWARD = 6,
    COMPETITION_REWARD = 7,
    INVITE_GUILD = 8,
    ARENA_DAILY_REWARD = 9,
    ARENA_SEASON_REWARD = 10,
    BAN_GUILD = 11,
};

/// A guild member's role; its number travels in guild records.
enum class GUILD_ROLE : int32_t {
    NONE = 0,
    SUB_MASTER = 1,
    MASTER = 99,
};

/// What one guild-board line of the chat shows; guild board types 1..7 map onto it by number.
enum class CHAT_COMMUNITY_TYPE : int32_t {
    NONE = 0,
    CHATTING = 1,
    GUILD_CREATE = 2,
    GUILD_JOIN = 3,
    GUILD_LEAVE = 4,
    GUILD_APPOINT_RULE = 5,
    GUILD_BAN = 6,
    GUILD_JOIN_APPLICATION = 7,
    MAX = 8,
};

namespace Extensions {

// Plain casts from integers, beside their enumerations: the value unchanged, also when it names no enumerator.
/// The value as a GUILD_ROLE.
constexpr GUILD_ROLE ToGUILD_ROLE(int32_t value) { return static_cast<GUILD_ROLE>(value); }
/// The value as a MAIL_TYPE.
constexpr MAIL_TYPE ToMailType(int32_t value) { return static_cast<MAIL_TYPE>(value); }

/// The timer format of ToTimer.
inline constexpr std::string_view TEXT_FORMAT_TIMER = "hh\\:mm\\:ss";

// Markup wrappers.
/// "<color={0}>{1}</color>".
std::string ToColor(std::string_view text, std::string_view colorCode);
/// "<size={0}>{1}</size>".
std::string ToSize(std::string_view text, int32_t size);
/// "<size={0}%>{1}</size>".
std::string ToSizePercent(std::string_view text, int32_t size);
/// "<gradient=\"{0}\">{1}</gradient>".
std::string ToGradient(std::string_view text, std::string_view gradientPreset);

// Grades.
/// The grade's colour name or "#RRGGBB"; empty outside NORMAL..MYTHIC.
std::string ToGradeColor(ITEM_GRADE_TYPE grade);
/// The text in its grade's colour (MYTHIC: the "Grade_6" gradient); empty for other grades, the text dropped.
std::string ToGradeText(std::string_view text, ITEM_GRADE_TYPE grade);
/// The grade's Korean name, coloured as above.
std::string ToGradeText(ITEM_GRADE_TYPE grade);
/// The colour of a buff icon's number; "white" for most buffs.
std::string ToBuffColor(BUFF_TYPE type);

// Names.
/// The stat's Korean name; empty for NONE, MAX and other values.
std::string ToText(STAT_TYPE type);
/// The value in its stat's unit: whole number, or ratio in 1/10000 as "0.##%"; empty for the idle rates and others.
std::string ToText(STAT_TYPE type, int32_t value);
/// "{name} +{value}" per stat, joined by `perLineString`.
std::string ToText(const std::vector<Stat>& statList, std::string_view perLineString);
/// The Korean name of an equipment type; empty for looks of the hands, pets and other values.
std::string ToEquipTypeText(EQUIP_TYPE type);
/// The Korean name of a market category.
std::string ToMarketCategoryText(MARKET_CATEGORY category);
/// The title of a mail kind.
std::string MailTypeToText(MAIL_TYPE type);
/// The job's Korean name; "전직업 공용" for NONE; an empty text for other values.
std::string ToText(JOB_TYPE type);
/// The job names joined by "," (no spaces); empty for an empty list.
std::string ToText(const std::vector<JOB_TYPE>& jobs);
std::string ToText(SKILL_EQUIP_TYPE type);
/// "패시브" for PASSIVE, "액티브" for every other value.
std::string ToText(SKILL_ACTIVE_TYPE type);
std::string ToText(SKILL_RANGE_TYPE type);
std::string ToText(GUILD_ROLE role);

// Numbers.
/// Digits grouped by "," ("#,0"); 0 gives "0".
std::string ToPrice(int64_t value);
/// Digits grouped by "," ("#,###"); 0 gives an empty text.
std::string ToPrice(int32_t value);
/// "hh:mm:ss" of the span within its day, without sign.
std::string ToTimer(const TimeSpan& span);

// Comparisons and collections.
/// One stat line of a comparison of two equipment pieces (blue for a gain, red for a loss).
std::string ToCompareText(const Stat& originalStat, const Stat& compareStat, STAT_TYPE type);
/// One line per stat type in the list: " {smallest} ~ {largest}".
std::string ToCollectText(const std::vector<Stat>& targetList);
/// One comparison line per stat type 1..28 of two recorded equipment pieces' base stats, joined by "\n".
std::string ToCompareStatsText(const EquipmentRecordData& original, const EquipmentRecordData& target);
/// The option's stats, or "비어있음" when no bless option has that id.
std::string ToBlessText(int32_t targetBless);
/// The target option, and the source option in blue below it when they differ.
std::string ToCompareBlessText(int32_t targetBless, int32_t sourceBless);
/// As many line breaks as the larger bless slot count of the two pieces' grades. Throws TableKeyNotFound when
/// either equipment id has no row.
std::string ToCompareBlessText(const EquipmentRecordData& original, const EquipmentRecordData& target);

/// The skill's description with its effect numbers filled in, in bold: attack damage scaled by the main stat in
/// white, buff and passive values in their buff colour. Throws TableKeyNotFound for an unknown effect id.
std::string StatsToDescription(const SkillTable_SkillData& skillData, ActorStats& stats, STAT_TYPE mainStatType,
                               int32_t skillLevel);

/// The text of one guild-board line of the chat. `chatText` is the line's own text (for some kinds a JSON object
/// from the server); `nickName` the name of the player it is about. Other players' names and messages are
/// escaped so they always show as typed; a text that should be JSON and is not is shown as plain text.
std::string ToGuildBoardText(CHAT_COMMUNITY_TYPE type, std::string_view chatText, std::string_view nickName);

} // namespace Extensions
