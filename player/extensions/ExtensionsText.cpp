// Extensions display texts: fixed name tables and the markup and number formats the labels show.
#include "player/extensions/ExtensionsText.h"

#include <algorithm>
#include <array>
#include <map>
#include <nlohmann/json.hpp>

#include "core/time/TimeSpan.h"
#include "core/util/StringUtil.h"
#include "data/stats/ActorStats.h"
#include "data/tables/EquipmentTables.h"
#include "data/tables/SkillTables.h"
#include "data/tables/TableManager.h"
#include "data/tables/TableUtil.h"
#include "engine/text/NumberFormat.h"
#include "engine/text/TextFormat.h"
#include "engine/ui/RichText.h"
#include "player/extensions/ExtensionsStat.h"
#include "player/record/RecordData.h"

namespace Extensions {

namespace {

// Turns game values into label strings by looking enum values up in fixed tables or switches;
// where no entry matches, many of these lookups return an empty string instead of failing. Larger
// texts are built from smaller ones: the stat table feeds the name and value forms of ToText, and
// the stat lists, comparison lines, bless texts and skill descriptions are assembled from those.
// The functions keep no state between calls, but bless, slot and skill texts read the game tables
// on each call. Markup wrappers insert their text unchanged, so the guild-board code escapes
// player text before it formats a line.
enum class StatUnit { INTEGER, PERCENT, NONE };

// A unit of NONE hides only the value: the name is still returned by ToText(type), while
// ToText(type, value) gives an empty string.
struct StatName {
    const char* Name;
    StatUnit Unit;
};

// Index = STAT_TYPE value.
constexpr std::array<StatName, 29> kStatNames{{
    {"", StatUnit::NONE},
    {"힘", StatUnit::INTEGER},
    {"체력", StatUnit::INTEGER},
    {"민첩", StatUnit::INTEGER},
    {"순발력", StatUnit::INTEGER},
    {"지능", StatUnit::INTEGER},
    {"정신력", StatUnit::INTEGER},
    {"공격력", StatUnit::INTEGER},
    {"방어력", StatUnit::INTEGER},
    {"최대 체력", StatUnit::INTEGER},
    {"최대 마나", StatUnit::INTEGER},
    {"체력 재생", StatUnit::INTEGER},
    {"마나 재생", StatUnit::INTEGER},
    {"치명타 확률", StatUnit::PERCENT},
    {"치명타 피해", StatUnit::PERCENT},
    {"명중", StatUnit::PERCENT},
    {"회피", StatUnit::PERCENT},
    {"피해량", StatUnit::PERCENT},
    {"추가 피해", StatUnit::INTEGER},
    {"피해 감소", StatUnit::PERCENT},
    {"공격 속도", StatUnit::PERCENT},
    {"이동 속도", StatUnit::PERCENT},
    {"상태이상 저항", StatUnit::INTEGER},
    {"방치 보상 골드 퍼센트", StatUnit::NONE},
    {"방치 보상 경험치 퍼센트", StatUnit::NONE},
    {"방치 보상 스킬포인트 퍼센트", StatUnit::NONE},
    {"마나 소모 감소", StatUnit::PERCENT},
    {"포션 HP 회복", StatUnit::PERCENT},
    {"포션 MP 회복", StatUnit::PERCENT},
}};

// Returns null outside 0..28, so callers must test the pointer before use. Type 0 is in range and
// yields a real entry whose name is empty, which means a non-null result does not promise visible
// text.
const StatName* FindStatName(STAT_TYPE type) {
    const int32_t i = static_cast<int32_t>(type);
    if (i < 0 || i >= static_cast<int32_t>(kStatNames.size())) return nullptr;
    return &kStatNames[static_cast<size_t>(i)];
}

// Linear search in which the first matching key wins. N must equal the number of rows written: a
// larger N compiles, but the spare slots hold a zero key with a null text pointer, and a
// std::string must not be built from null.
template <class E, size_t N>
std::string FromTable(const std::array<std::pair<E, const char*>, N>& table, E value) {
    for (const auto& [key, text] : table)
        if (key == value) return text;
    return {};
}

} // namespace

// The text goes in as it is, so tags already inside it keep working and wrappers can be nested.
// Text typed by a player has to be escaped before it gets here.
std::string ToColor(std::string_view text, std::string_view colorCode) {
    return "<color=" + std::string(colorCode) + ">" + std::string(text) + "</color>";
}
std::string ToSize(std::string_view text, int32_t size) {
    return "<size=" + std::to_string(size) + ">" + std::string(text) + "</size>";
}
std::string ToSizePercent(std::string_view text, int32_t size) {
    return "<size=" + std::to_string(size) + "%>" + std::string(text) + "</size>";
}
// Unlike the colour and size wrappers, this one puts its argument in double quotes, so the preset
// name must not contain a quote itself.
std::string ToGradient(std::string_view text, std::string_view gradientPreset) {
    return "<gradient=\"" + std::string(gradientPreset) + "\">" + std::string(text) + "</gradient>";
}

// The result is meant to be placed directly into a color tag. An empty result would produce a tag
// without a colour, which is why ToGradeText checks the grade number before asking. MYTHIC has a
// flat colour here too, although ToGradeText draws it with a gradient instead.
std::string ToGradeColor(ITEM_GRADE_TYPE grade) {
    switch (grade) {
    case ITEM_GRADE_TYPE::NORMAL: return "white";
    case ITEM_GRADE_TYPE::UNCOMMON: return "#B4FF00";
    case ITEM_GRADE_TYPE::RARE: return "#79BBFF";
    case ITEM_GRADE_TYPE::EPIC: return "#DE7FEE";
    case ITEM_GRADE_TYPE::LEGENDARY: return "#FF5D34";
    case ITEM_GRADE_TYPE::MYTHIC: return "#7CE4FF";
    default: return {};
    }
}

std::string ToGradeText(std::string_view text, ITEM_GRADE_TYPE grade) {
    const int32_t g = static_cast<int32_t>(grade);
    // Depends on the grades with a flat colour being numbered 1 to 5. A renumbered or added grade
    // needs this range, ToGradeColor and the names array below changed together.
    if (g >= 1 && g <= 5) return ToColor(text, ToGradeColor(grade));
    if (grade == ITEM_GRADE_TYPE::MYTHIC) return ToGradient(text, "Grade_6");
    return {};
}

std::string ToGradeText(ITEM_GRADE_TYPE grade) {
    static constexpr std::array<const char*, 7> names{"", "일반", "고급", "희귀", "영웅", "전설", "신화"};
    const int32_t g = static_cast<int32_t>(grade);
    // Keeps the index inside the seven-entry array. Slot 0 is only padding that lets the grade
    // number serve as the index, so grade 3 reads "희귀" directly.
    if (g < 1 || g > 6) return {};
    return ToGradeText(names[static_cast<size_t>(g)], grade);
}

// Health effects share one red, mana effects share one blue, and the rest fall back to white, so
// the result is never empty and StatsToDescription can put it in a tag unchecked.
std::string ToBuffColor(BUFF_TYPE type) {
    switch (type) {
    case BUFF_TYPE::HP_STEAL:
    case BUFF_TYPE::HP_RECOVERY:
    case BUFF_TYPE::HP_RGENARATE_UP: return "#A90D02";
    case BUFF_TYPE::MP_RECOVERY:
    case BUFF_TYPE::MP_RGENARATE_UP:
    case BUFF_TYPE::MP_SHIELD: return "#0C6197";
    default: return "white";
    }
}

std::string ToText(STAT_TYPE type) {
    const StatName* name = FindStatName(type);
    return name ? name->Name : std::string();
}

// The stat type alone decides how the number reads: 1250 is "1250" for an INTEGER stat and "12.5%"
// for a PERCENT one, where 1200 gives "12%" because the format drops trailing zeros.
std::string ToText(STAT_TYPE type, int32_t value) {
    const StatName* name = FindStatName(type);
    if (!name) return {};
    switch (name->Unit) {
    case StatUnit::INTEGER: return std::to_string(value);
    case StatUnit::PERCENT: {
        // Single precision as the rule is written, so 1234 shows 12.34 and not a double's rounding of it.
        const float percent = static_cast<float>(value) * 0.0001f * 100.0f;
        std::string out;
        engine::FormatFloat(percent, "0.##", out);
        return out + "%";
    }
    case StatUnit::NONE: return {};
    }
    return {};
}

std::string ToText(const std::vector<Stat>& statList, std::string_view perLineString) {
    std::string out;
    for (size_t i = 0; i < statList.size(); ++i) {
        // The separator is written before every entry except the first, so the text neither starts
        // nor ends with it and an empty list gives an empty string.
        if (i > 0) out += perLineString;
        out += ToText(statList[i].StatType) + " +" + ToText(statList[i].StatType, statList[i].Amount);
    }
    return out;
}

std::string ToEquipTypeText(EQUIP_TYPE type) {
    // Different types can share a text, as HEAD and LOOK_HEAD both give "머리", so a type cannot be
    // recovered from its text.
    static constexpr std::array<std::pair<EQUIP_TYPE, const char*>, 22> table{{
        {EQUIP_TYPE::HEAD, "머리"},         {EQUIP_TYPE::CHEST, "가슴 보호구"}, {EQUIP_TYPE::LOOK_HEAD, "머리"},
        {EQUIP_TYPE::LOOK_CHEST, "가슴"},   {EQUIP_TYPE::LOOK_CAPE, "망토"},    {EQUIP_TYPE::LOOK_HAIR, "머리카락"},
        {EQUIP_TYPE::LOOK_BODY, "몸통"},    {EQUIP_TYPE::LOOK_FACE, "얼굴"},    {EQUIP_TYPE::FACE_UP, "눈가"},
        {EQUIP_TYPE::FACE_DOWN, "입가"},    {EQUIP_TYPE::RING, "반지"},         {EQUIP_TYPE::EARRING, "귀걸이"},
        {EQUIP_TYPE::NECKLACE, "목걸이"},   {EQUIP_TYPE::SWORD, "한손검"},      {EQUIP_TYPE::TWOHAND_SWORD, "두손검"},
        {EQUIP_TYPE::SHIELD, "방패"},       {EQUIP_TYPE::BOW, "활"},            {EQUIP_TYPE::CROSSBOW, "석궁"},
        {EQUIP_TYPE::STAFF, "스테프"},      {EQUIP_TYPE::WAND, "워드"},         {EQUIP_TYPE::ORB, "오브"},
        {EQUIP_TYPE::QUIVER, "화살통"},
    }};
    return FromTable(table, type);
}

std::string ToMarketCategoryText(MARKET_CATEGORY category) {
    using M = MARKET_CATEGORY;
    // Head and chest armour is split by job here, while EQUIP_TYPE has a single entry for each.
    // NONE is listed with an empty text, the same result an unlisted category gets.
    static constexpr std::array<std::pair<M, const char*>, 30> table{{
        {M::HEAD_FIGHTER, "머리 보호구: 전사"},  {M::HEAD_HUNTER, "머리 보호구: 궁수"},
        {M::HEAD_MAGE, "머리 보호구: 마법사"},   {M::CHEST_FIGHTER, "가슴 보호구: 전사"},
        {M::CHEST_HUNTER, "가슴 보호구: 궁수"},  {M::CHEST_MAGE, "가슴 보호구: 마법사"},
        {M::LOOK_HEAD, "머리"},                  {M::LOOK_CHEST, "가슴"},
        {M::LOOK_CAPE, "망토"},                  {M::LOOK_HAIR, "머리카락"},
        {M::LOOK_BODY, "몸통"},                  {M::LOOK_FACE, "얼굴"},
        {M::FACE_UP, "눈가"},                    {M::FACE_DOWN, "입가"},
        {M::RING, "반지"},                       {M::EARRING, "귀걸이"},
        {M::NECKLACE, "목걸이"},                 {M::SWORD, "한손검"},
        {M::TWOHAND_SWORD, "두손검"},            {M::SHIELD, "방패"},
        {M::BOW, "활"},                          {M::CROSSBOW, "석궁"},
        {M::STAFF, "스테프"},                    {M::WAND, "워드"},
        {M::ORB, "오브"},                        {M::ITEM_CONSUME, "소모품"},
        {M::ITEM_MATERIAL, "재료"},              {M::ITEM_SCROLL, "스크롤"},
        {M::QUIVER, "화살통"},                   {M::NONE, ""},
    }};
    return FromTable(table, category);
}

std::string MailTypeToText(MAIL_TYPE type) {
    // NONE and BAN_GUILD have no row, so both give an empty title.
    static constexpr std::array<std::pair<MAIL_TYPE, const char*>, 10> table{{
        {MAIL_TYPE::NORMAL, "일반"},
        {MAIL_TYPE::ADMIN, "운영진의 메일."},
        {MAIL_TYPE::SERVER_CHECK, "서버 체크 메일입니다."},
        {MAIL_TYPE::PURCHASE_REWARD, "결제 보상 메일입니다."},
        {MAIL_TYPE::COUPON_REWARD, "쿠폰 보상 메일입니다."},
        {MAIL_TYPE::TUTORIAL_REWARD, "튜토리얼 보상 메일입니다."},
        {MAIL_TYPE::COMPETITION_REWARD, "대회 보상 메일입니다."},
        {MAIL_TYPE::INVITE_GUILD, "길드 초대 메일입니다."},
        {MAIL_TYPE::ARENA_DAILY_REWARD, "아레나 일일 보상입니다."},
        {MAIL_TYPE::ARENA_SEASON_REWARD, "아레나 시즌 보상입니다."},
    }};
    return FromTable(table, type);
}

std::string ToText(JOB_TYPE type) {
    switch (type) {
    case JOB_TYPE::NONE: return "전직업 공용";
    case JOB_TYPE::FIGHTER: return "전사";
    case JOB_TYPE::HUNTER: return "궁수";
    case JOB_TYPE::MAGE: return "마법사";
    default: return {};
    }
}

// A job without a name still takes its place between the commas, because the separator depends on
// the position and not on the text.
std::string ToText(const std::vector<JOB_TYPE>& jobs) {
    std::string out;
    for (size_t i = 0; i < jobs.size(); ++i) {
        if (i > 0) out += ",";
        out += ToText(jobs[i]);
    }
    return out;
}

std::string ToText(SKILL_EQUIP_TYPE type) {
    switch (type) {
    case SKILL_EQUIP_TYPE::COMMON: return "공용";
    case SKILL_EQUIP_TYPE::ONEHAND: return "한손무기용";
    case SKILL_EQUIP_TYPE::TWOHAND: return "양손무기용";
    default: return {};
    }
}

std::string ToText(SKILL_ACTIVE_TYPE type) { return type == SKILL_ACTIVE_TYPE::PASSIVE ? "패시브" : "액티브"; }

std::string ToText(SKILL_RANGE_TYPE type) {
    switch (type) {
    // NONE gives the visible word "UNKNOWN", whereas a value outside the enumerators gives an
    // empty string.
    case SKILL_RANGE_TYPE::NONE: return "UNKNOWN";
    case SKILL_RANGE_TYPE::MELEE: return "근접 공격";
    case SKILL_RANGE_TYPE::RANGE: return "범위 공격";
    default: return {};
    }
}

std::string ToText(GUILD_ROLE role) {
    switch (role) {
    // NONE stands for an ordinary member, so it has a real name. RoleField falls back to NONE,
    // which makes a missing role read as "길드원".
    case GUILD_ROLE::NONE: return "길드원";
    case GUILD_ROLE::SUB_MASTER: return "부 길드마스터";
    case GUILD_ROLE::MASTER: return "길드마스터";
    default: return {};
    }
}

std::string ToPrice(int64_t value) { return engine::FormatNumber(value, "#,0"); }
// The argument's type picks the overload, and the two differ at zero. Widening a variable from
// int32_t to int64_t therefore makes a price of 0 appear as "0" where it used to be blank.
std::string ToPrice(int32_t value) { return engine::FormatNumber(static_cast<int64_t>(value), "#,###"); }

std::string ToTimer(const TimeSpan& span) {
    std::string out;
    engine::FormatTimeSpanTicks(span.Ticks(), TEXT_FORMAT_TIMER, out);
    return out;
}

// Shows the original value followed by the change, not the new value. For an INTEGER stat, 100
// against 130 gives "name : 100 +30" in blue, and 100 against 80 gives "name : 100 -20" in red;
// equal amounts stay uncoloured.
std::string ToCompareText(const Stat& originalStat, const Stat& compareStat, STAT_TYPE type) {
    if (originalStat.StatType == STAT_TYPE::NONE && compareStat.StatType == STAT_TYPE::NONE)
        return ToText(type) + " : 0 ";
    // NONE marks a side that lacks the stat and is accepted, with its Amount still entering the
    // subtraction. A side holding some other stat makes the comparison meaningless, so the result
    // is empty and ToCompareStatsText skips the line.
    const auto foreign = [type](const Stat& s) { return s.StatType != STAT_TYPE::NONE && s.StatType != type; };
    if (foreign(originalStat) || foreign(compareStat)) return {};
    // Widened to 64 bits before subtracting, since two int32_t amounts of opposite sign can differ
    // by more than int32_t holds.
    const int64_t d = static_cast<int64_t>(compareStat.Amount) - originalStat.Amount;
    const std::string name = ToText(type);
    const std::string value = ToText(type, originalStat.Amount);
    if (d > 0) return ToColor(name + " : " + value + " +" + ToText(type, static_cast<int32_t>(d)), "blue");
    if (d < 0) return ToColor(name + " : " + value + " -" + ToText(type, static_cast<int32_t>(-d)), "red");
    return name + " : " + value;
}

// Amounts are printed as raw numbers without their unit, so a PERCENT stat of 1234 appears as
// 1234. Every line ends with a line break, the last one included.
std::string ToCollectText(const std::vector<Stat>& targetList) {
    std::string out;
    // Walking the type numbers puts the lines in type order, whatever the order of the list. The
    // bound 28 is the last index of kStatNames and is repeated in ToCompareStatsText; a new stat
    // needs all three changed.
    for (int32_t t = 0; t <= 28; ++t) {
        const STAT_TYPE type = static_cast<STAT_TYPE>(t);
        bool found = false;
        int32_t lo = 0, hi = 0;
        for (const Stat& s : targetList) {
            if (s.StatType != type) continue;
            // The first match seeds both bounds. Without that, the initial 0 would win the
            // minimum: amounts 5, 9 and 7 would show 0 ~ 9 instead of 5 ~ 9.
            lo = found ? std::min(lo, s.Amount) : s.Amount;
            hi = found ? std::max(hi, s.Amount) : s.Amount;
            found = true;
        }
        if (!found) continue;
        out += ToText(type) + " : " + " " + std::to_string(lo) + " ~ " + std::to_string(hi) + "\n";
    }
    return out;
}

std::string ToCompareStatsText(const EquipmentRecordData& original, const EquipmentRecordData& target) {
    const std::vector<Stat> originalStats = ToStatsList(original);
    const std::vector<Stat> targetStats = ToStatsList(target);
    // Takes the first stat of the type, so later duplicates in a list are ignored, and hands back
    // a default Stat when the piece has none.
    const auto of = [](const std::vector<Stat>& list, STAT_TYPE type) {
        for (const Stat& s : list)
            if (s.StatType == type) return s;
        return Stat{};
    };
    std::string out;
    for (int32_t t = 1; t <= 28; ++t) {
        const auto type = static_cast<STAT_TYPE>(t);
        const std::string line = ToCompareText(of(originalStats, type), of(targetStats, type), type);
        if (line.empty()) continue;
        out += line;
        // The break is tied to type number 28, the last pass of the loop, so a line written for
        // that type ends the text without one.
        if (t != 28) out += "\n";
    }
    return out;
}

std::string ToBlessText(int32_t targetBless) {
    const auto* row = TableUtil::FindBlessOptionTableData(targetBless);
    if (!row) return "비어있음";
    return ToText(row->option_list, ", ");
}

std::string ToCompareBlessText(int32_t targetBless, int32_t sourceBless) {
    if (targetBless == sourceBless) return ToBlessText(targetBless);
    // Looked up here instead of through ToBlessText so that only real option text turns blue; the
    // "비어있음" placeholder stays uncoloured. Equal ids have already returned above, so the arrow
    // line appears only for a difference.
    const auto* source = TableUtil::FindBlessOptionTableData(sourceBless);
    const std::string sourceText = source ? ToColor(ToText(source->option_list, ", "), "blue") : "비어있음";
    return ToBlessText(targetBless) + "\n\t-> " + sourceText;
}

std::string ToCompareBlessText(const EquipmentRecordData& original, const EquipmentRecordData& target) {
    const auto slots = [](const EquipmentRecordData& d) {
        const auto& row = TableManager::Instance().EquipmentTableData()->FindData(static_cast<int32_t>(d.Idx));
        return ToBlessOptionCount(static_cast<ITEM_GRADE_TYPE>(row.grade));
    };
    // Slot counts of 2 and 3 give three line breaks. The counts must not be negative, because the
    // cast to size_t would turn one into an enormous length.
    return std::string(static_cast<size_t>(std::max(slots(original), slots(target))), '\n');
}

namespace {

// damage x (statValue x 0.01 + 1) in single precision, truncated: the damage figure battle shows for a main stat.
int32_t MainStatDamage(int32_t damage, int32_t statValue) {
    // A damage of 200 with a stat of 50 gives (0.5 + 1) x 200 = 300. The cast drops the fraction
    // toward zero, and the product must fit int32_t. Reordering the float operations or moving to
    // double can shift the result by one.
    return static_cast<int32_t>((static_cast<float>(statValue) * 0.01f + 1.0f) * static_cast<float>(damage));
}

std::string Emphasis(std::string_view color, std::string_view value) {
    return "<b><color=" + std::string(color) + ">" + std::string(value) + "</color></b>";
}

} // namespace

// Pushes exactly one text per entry of description_effect_idx, in that order, so an argument's
// position matches its effect's position in the list. Any new case must also push once, or the
// later numbers would land in the wrong places of the description.
std::string StatsToDescription(const SkillTable_SkillData& skillData, ActorStats& stats, STAT_TYPE mainStatType,
                               int32_t skillLevel) {
    const auto* effects = TableManager::Instance().EffectTableData();
    std::vector<std::string> texts;
    texts.reserve(skillData.description_effect_idx.size());
    for (int32_t effectId : skillData.description_effect_idx) {
        const auto& effect = effects->FindData(effectId);
        switch (effect.effect_type) {
        case EFFECT_TYPE::ATTACK_DAMAGE: {
            const int32_t damage = StatsToParamValue(effect, &stats, skillLevel);
            // An invalid main stat type counts as 0, which makes the multiplier 1 and shows the
            // damage unscaled.
            const int32_t mainStat =
                ActorStats::IsValidStatType(mainStatType) ? stats.FindStat(mainStatType).Value() : 0;
            texts.push_back(Emphasis("white", std::to_string(MainStatDamage(damage, mainStat))));
            break;
        }
        case EFFECT_TYPE::BUFF:
        case EFFECT_TYPE::PASSIVE: {
            // A table row without parameters has no number to show; its argument stays empty.
            if (effect.effect_param.empty()) {
                texts.emplace_back();
                break;
            }
            // Only the first parameter is shown, at its value for the given skill level. A STAT
            // parameter is printed in its stat's unit, so 1250 on a PERCENT stat reads "12.5%";
            // other kinds print the bare number.
            const EffectParam& first = effect.effect_param.front();
            const int32_t a = first.LevelToValue(skillLevel);
            const std::string value = first.Type == EFFECT_PARAM_TYPE::STAT ? ToText(first.StatType, a) : std::to_string(a);
            texts.push_back(Emphasis(ToBuffColor(effect.buff_type), value));
            break;
        }
        // Other effect kinds show no number but still fill their position with an empty text.
        default: texts.emplace_back(); break;
        }
    }
    std::vector<engine::FormatArg> args(texts.begin(), texts.end());
    return engine::FormatWith(skillData.description, args);
}

namespace {

// A JSON object read from a guild-board line, or null when the text is not one.
nlohmann::json ReadBoardObject(std::string_view chatText) {
    // The last argument turns exceptions off, so malformed text yields a discarded value that the
    // next line catches. Valid JSON that is not an object, such as a bare number, is turned into
    // null as well, and callers then show the text as typed.
    nlohmann::json j = nlohmann::json::parse(StringUtil::ToJsonString(chatText), nullptr, false);
    if (j.is_discarded() || !j.is_object()) return nullptr;
    return j;
}

// A missing key or a value of another type gives an empty string; asking the library for a string
// without the type check would throw.
std::string StringField(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A missing or non-integer role becomes NONE. An integer that matches no enumerator is cast as it
// stands, and ToText then gives an empty name for it.
GUILD_ROLE RoleField(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_number_integer() ? static_cast<GUILD_ROLE>(it->get<int32_t>()) : GUILD_ROLE::NONE;
}

} // namespace

std::string ToGuildBoardText(CHAT_COMMUNITY_TYPE type, std::string_view chatText, std::string_view nickName) {
    // Only the join, leave and application lines use this name. Role changes and bans take the
    // name from the JSON object instead and escape it separately.
    const std::string name = engine::EscapeRichText(nickName);
    switch (type) {
    case CHAT_COMMUNITY_TYPE::CHATTING: {
        const nlohmann::json j = ReadBoardObject(chatText);
        if (j.is_null()) return engine::EscapeRichText(chatText);
        // An object without a string "message" gives an empty line, not the raw JSON; the
        // plain-text fallback applies only when no object could be read.
        return engine::EscapeRichText(StringField(j, "message"));
    }
    case CHAT_COMMUNITY_TYPE::GUILD_CREATE: return "길드가 생성되었습니다!";
    case CHAT_COMMUNITY_TYPE::GUILD_JOIN: return engine::Format("야생의 {0} 가 길드에 참여했습니다!", name);
    case CHAT_COMMUNITY_TYPE::GUILD_LEAVE: return engine::Format("{0} 님이 길드에서 탈퇴하였습니다.", name);
    case CHAT_COMMUNITY_TYPE::GUILD_APPOINT_RULE: {
        const nlohmann::json j = ReadBoardObject(chatText);
        if (j.is_null()) return engine::EscapeRichText(chatText);
        // The name comes from the received text and is escaped, while the role names come from
        // ToText's fixed strings and need no escaping. With beforeRole 0 and afterRole 1 the line
        // names "길드원" and then "부 길드마스터".
        return engine::Format("{0} 님이 {1} 에서\n{2} 로 변경되었습니다.", engine::EscapeRichText(StringField(j, "name")),
                              ToText(RoleField(j, "beforeRole")), ToText(RoleField(j, "afterRole")));
    }
    case CHAT_COMMUNITY_TYPE::GUILD_BAN: {
        const nlohmann::json j = ReadBoardObject(chatText);
        if (j.is_null()) return engine::EscapeRichText(chatText);
        return engine::Format("{0} 님이 길드에서 강퇴되었습니다.", engine::EscapeRichText(StringField(j, "name")));
    }
    case CHAT_COMMUNITY_TYPE::GUILD_JOIN_APPLICATION: return engine::Format("{0} 님이 길드에 가입을 요청합니다.", name);
    default: return {};
    }
}

} // namespace Extensions
