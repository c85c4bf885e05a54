// The enumerations that table cells hold, beyond the shared ones of data/enums/.
#pragma once

#include <cstdint>

#include "core/util/EnumNames.h"

/// Kind of timed bonus.
enum class BENEFIT_TYPE : int32_t {
    // Zero is what value-initialisation gives, so a BENEFIT_TYPE written as {} reads as NONE and
    // not as a real bonus. Enums whose zero is a real kind, such as SHOP_TYPE, give no such
    // neutral start.
    NONE = 0,
    // The _PERCENT names hold 1, 2 and 5 and the _ADD names hold 3 and 4, so a range test can't
    // separate the two groups; code that treats them differently has to name each value.
    IDLE_GOLD_PERCENT = 1,
    IDLE_EXP_PERCENT = 2,
    IDLE_REWARD_TIME_ADD = 3,
    STORAGE_SLOT_ADD = 4,
    IDLE_SKILL_POINT_PERCENT = 5,
    PLAYER_STAT = 6,
    // One past the last real kind: 0 to 6 come before it, so 7 serves both as an exclusive upper
    // bound and as the size of an array indexed by kind. A new kind takes 7 and moves MAX to 8;
    // leaving MAX where it is would compile, with two names sharing one value.
    MAX = 7,
};

// The specialisation stands straight after its enum because C++ needs it declared before anything
// would instantiate EnumTraits for that type. Put in one source file instead, other units would
// use the primary template without seeing these names.
template <>
struct EnumTraits<BENEFIT_TYPE> {
    // The type's name as text, written by hand because the language can't produce it from the
    // enum. Renaming the enum doesn't change this string, and the compiler won't notice the
    // difference.
    static constexpr std::string_view TypeName = "BENEFIT_TYPE";
    // The 8 counts MAX as well as the seven kinds. Adding a line without raising it fails to
    // compile, while raising it without a line leaves an element that no line fills. The outer
    // braces are for std::array and the inner ones for the array it wraps. A static constexpr
    // member is implicitly inline, so units that include the header share one definition.
    static constexpr std::array<EnumName<BENEFIT_TYPE>, 8> Names{{
        {"NONE", BENEFIT_TYPE::NONE},
        {"IDLE_GOLD_PERCENT", BENEFIT_TYPE::IDLE_GOLD_PERCENT},
        {"IDLE_EXP_PERCENT", BENEFIT_TYPE::IDLE_EXP_PERCENT},
        {"IDLE_REWARD_TIME_ADD", BENEFIT_TYPE::IDLE_REWARD_TIME_ADD},
        {"STORAGE_SLOT_ADD", BENEFIT_TYPE::STORAGE_SLOT_ADD},
        {"IDLE_SKILL_POINT_PERCENT", BENEFIT_TYPE::IDLE_SKILL_POINT_PERCENT},
        {"PLAYER_STAT", BENEFIT_TYPE::PLAYER_STAT},
        {"MAX", BENEFIT_TYPE::MAX},
    }};
};

/// Where a banner's text is placed.
enum class GACHA_BANNER_ANCHOR : int32_t {
    // Zero means no anchor, which keeps a value-initialised field apart from the eight real
    // positions, 1 to 8.
    NONE = 0,
    // The numbers follow no grid: BOTTOM is 1 and has no left or right partner, while the top row
    // has both UP and UP_CENTER as separate values. A row or column can't be worked out by
    // dividing or taking a remainder.
    BOTTOM = 1,
    UP = 2,
    UP_LEFT = 3,
    UP_CENTER = 4,
    UP_RIGHT = 5,
    // The middle row runs right, centre, left (6, 7, 8), the reverse of the top row's left,
    // centre, right (3, 4, 5). Adding 3 to a top value therefore gives the wrong side: UP_LEFT is
    // 3, and 3 + 3 is CENTER_RIGHT.
    CENTER_RIGHT = 6,
    CENTER = 7,
    CENTER_LEFT = 8,
    MAX = 9,
};

// The enum's underlying type is fixed as int32_t, so a cast from a number outside the list, say
// 42, is legal C++ and yields a value with no entry among these names. Code that switches on a
// cast number needs a branch for that.
template <>
struct EnumTraits<GACHA_BANNER_ANCHOR> {
    static constexpr std::string_view TypeName = "GACHA_BANNER_ANCHOR";
    // Ten lines for the values 0 to 9, in value order, so an entry's position here equals its
    // number.
    static constexpr std::array<EnumName<GACHA_BANNER_ANCHOR>, 10> Names{{
        {"NONE", GACHA_BANNER_ANCHOR::NONE},
        {"BOTTOM", GACHA_BANNER_ANCHOR::BOTTOM},
        {"UP", GACHA_BANNER_ANCHOR::UP},
        {"UP_LEFT", GACHA_BANNER_ANCHOR::UP_LEFT},
        {"UP_CENTER", GACHA_BANNER_ANCHOR::UP_CENTER},
        {"UP_RIGHT", GACHA_BANNER_ANCHOR::UP_RIGHT},
        {"CENTER_RIGHT", GACHA_BANNER_ANCHOR::CENTER_RIGHT},
        {"CENTER", GACHA_BANNER_ANCHOR::CENTER},
        {"CENTER_LEFT", GACHA_BANNER_ANCHOR::CENTER_LEFT},
        {"MAX", GACHA_BANNER_ANCHOR::MAX},
    }};
};

/// The shop tab that sells a product.
enum class SHOP_TYPE : int32_t {
    // A real tab holds zero, so a value-initialised SHOP_TYPE means CRING; it can't be told apart
    // from a field that was set to CRING on purpose.
    CRING = 0,
    DIAMOND = 1,
    ITEM = 2,
    CHARACTER = 3,
    BOX = 4,
    // The last value is a real tab, and there is no MAX. Code that walks the tabs has to take its
    // end from PACKAGE or from the size of Names, and a new tab added after it moves that end.
    PACKAGE = 5,
};

// With no end marker in the enum, the six names are exactly the six tabs, and a walk over them
// meets no entry that has to be skipped.
template <>
struct EnumTraits<SHOP_TYPE> {
    static constexpr std::string_view TypeName = "SHOP_TYPE";
    // The compiler checks the enumerator on each line but not the text beside it. A misspelt
    // string, or one paired with another tab's value, still builds, so both halves of a line need
    // to change together.
    static constexpr std::array<EnumName<SHOP_TYPE>, 6> Names{{
        {"CRING", SHOP_TYPE::CRING},
        {"DIAMOND", SHOP_TYPE::DIAMOND},
        {"ITEM", SHOP_TYPE::ITEM},
        {"CHARACTER", SHOP_TYPE::CHARACTER},
        {"BOX", SHOP_TYPE::BOX},
        {"PACKAGE", SHOP_TYPE::PACKAGE},
    }};
};

/// Period of a purchase limit.
enum class TIME_TYPE : int32_t {
    NONE = 0,
    // ONCE and ALWAYS stand outside the run of clock and calendar units, one before it and one
    // after it.
    ONCE = 1,
    // From SECOND to YEAR the numbers rise with the length of the unit, so comparing two of these
    // seven with < orders them by length: HOUR (4) is below WEEK (6). Inserting a unit elsewhere
    // than in its place by length would end that.
    SECOND = 2,
    MINUTE = 3,
    HOUR = 4,
    DAY = 5,
    WEEK = 6,
    MONTH = 7,
    YEAR = 8,
    // ALWAYS is a real value in the place where other enums here keep MAX. A loop that stops
    // before the last entry, as is right for those, would leave it out.
    ALWAYS = 9,
};

template <>
struct EnumTraits<TIME_TYPE> {
    static constexpr std::string_view TypeName = "TIME_TYPE";
    // All ten entries are usable values, NONE and ALWAYS included; none of them is an end marker.
    static constexpr std::array<EnumName<TIME_TYPE>, 10> Names{{
        {"NONE", TIME_TYPE::NONE},
        {"ONCE", TIME_TYPE::ONCE},
        {"SECOND", TIME_TYPE::SECOND},
        {"MINUTE", TIME_TYPE::MINUTE},
        {"HOUR", TIME_TYPE::HOUR},
        {"DAY", TIME_TYPE::DAY},
        {"WEEK", TIME_TYPE::WEEK},
        {"MONTH", TIME_TYPE::MONTH},
        {"YEAR", TIME_TYPE::YEAR},
        {"ALWAYS", TIME_TYPE::ALWAYS},
    }};
};

/// An action priced by the ticket cost table.
enum class TICKET_TYPE : int32_t {
    NONE = 0,
    // The only priced action so far. The next one takes 2 and needs its own line in the names
    // below, with their count raised to 3.
    CREATE_GUILD = 1,
};

// Being a scoped enum, TICKET_TYPE doesn't convert to an integer by itself; code that needs the
// number casts it.
template <>
struct EnumTraits<TICKET_TYPE> {
    static constexpr std::string_view TypeName = "TICKET_TYPE";
    static constexpr std::array<EnumName<TICKET_TYPE>, 2> Names{{
        {"NONE", TICKET_TYPE::NONE},
        {"CREATE_GUILD", TICKET_TYPE::CREATE_GUILD},
    }};
};

/// A set of one card or of several.
enum class MONSTER_CARD_SET_TYPE : int32_t {
    // SINGLE is 0 and MULTIPLE is 1; these are kinds and not card counts, so neither may be used
    // as the number of cards in a set.
    SINGLE = 0,
    MULTIPLE = 1,
    MAX = 2,
};

template <>
struct EnumTraits<MONSTER_CARD_SET_TYPE> {
    static constexpr std::string_view TypeName = "MONSTER_CARD_SET_TYPE";
    // MAX is listed by name too, so the text "MAX" is a valid spelling for this type. Code that
    // must accept only real kinds has to reject that value itself.
    static constexpr std::array<EnumName<MONSTER_CARD_SET_TYPE>, 3> Names{{
        {"SINGLE", MONSTER_CARD_SET_TYPE::SINGLE},
        {"MULTIPLE", MONSTER_CARD_SET_TYPE::MULTIPLE},
        {"MAX", MONSTER_CARD_SET_TYPE::MAX},
    }};
};

/// Which spawner a stage runs.
enum class STAGE_TYPE : int32_t {
    // Zero is a real stage kind, so a value-initialised STAGE_TYPE means SCENARIO, with no
    // separate value for a stage whose kind isn't set.
    SCENARIO = 0,
    RUSH = 1,
    IDLE = 2,
    // Three stage kinds, 0 to 2, come before it. A switch over the kinds has to give MAX a branch
    // or a default, as it belongs to the enum like the others.
    MAX = 3,
};

// RUSH is also an enumerator of STANCE_TYPE, with the same number 1. The two are distinct types,
// so passing one for the other doesn't compile, but the equality of the bare numbers means
// nothing.
template <>
struct EnumTraits<STAGE_TYPE> {
    static constexpr std::string_view TypeName = "STAGE_TYPE";
    static constexpr std::array<EnumName<STAGE_TYPE>, 4> Names{{
        {"SCENARIO", STAGE_TYPE::SCENARIO},
        {"RUSH", STAGE_TYPE::RUSH},
        {"IDLE", STAGE_TYPE::IDLE},
        {"MAX", STAGE_TYPE::MAX},
    }};
};

/// Kind of world channel.
enum class WORLD_TYPE : int32_t {
    // NONE keeps zero apart from the two real channels, 1 and 2. There is no MAX, so GUILD_AGIT is
    // the upper end.
    NONE = 0,
    VILLAGE = 1,
    GUILD_AGIT = 2,
};

template <>
struct EnumTraits<WORLD_TYPE> {
    static constexpr std::string_view TypeName = "WORLD_TYPE";
    // Three entries of which two are real channels: the size of this array isn't the number of
    // channels.
    static constexpr std::array<EnumName<WORLD_TYPE>, 3> Names{{
        {"NONE", WORLD_TYPE::NONE},
        {"VILLAGE", WORLD_TYPE::VILLAGE},
        {"GUILD_AGIT", WORLD_TYPE::GUILD_AGIT},
    }};
};

/// A town NPC's role.
enum class NPC_CATEGORY_TYPE : int32_t {
    BLACKSMITH = 0,
    ALCHEMIST = 1,
    FORTUNE_TELLER = 2,
    TAILOR = 3,
    MERCHANT = 4,
    TRADING_AGENT = 5,
    GODDESS = 6,
    // The numbers jump from GODDESS at 6 to 100. The values 7 to 99 have no enumerator, which
    // leaves room for new roles without moving GUEST.
    GUEST = 100,
    // One past GUEST, so still an exclusive upper bound but not a count: there are eight roles,
    // not 101. An array sized by MAX would have 93 unused places, and a loop from 0 to MAX would
    // pass through those unnamed values.
    MAX = 101,
};

template <>
struct EnumTraits<NPC_CATEGORY_TYPE> {
    static constexpr std::string_view TypeName = "NPC_CATEGORY_TYPE";
    // Positions and values part here. GUEST is the eighth line, index 7, yet its value is 100, so
    // reading Names[value] would run past the nine entries; the lookup has to compare values.
    // UI_WINDOW_TYPE is the other enum here with such gaps.
    static constexpr std::array<EnumName<NPC_CATEGORY_TYPE>, 9> Names{{
        {"BLACKSMITH", NPC_CATEGORY_TYPE::BLACKSMITH},
        {"ALCHEMIST", NPC_CATEGORY_TYPE::ALCHEMIST},
        {"FORTUNE_TELLER", NPC_CATEGORY_TYPE::FORTUNE_TELLER},
        {"TAILOR", NPC_CATEGORY_TYPE::TAILOR},
        {"MERCHANT", NPC_CATEGORY_TYPE::MERCHANT},
        {"TRADING_AGENT", NPC_CATEGORY_TYPE::TRADING_AGENT},
        {"GODDESS", NPC_CATEGORY_TYPE::GODDESS},
        {"GUEST", NPC_CATEGORY_TYPE::GUEST},
        {"MAX", NPC_CATEGORY_TYPE::MAX},
    }};
};

/// Kind of actor.
enum class ACTOR_TYPE : int32_t {
    // Zero is PLAYER, so an actor kind left value-initialised passes for a player and not for
    // something unset.
    PLAYER = 0,
    MONSTER = 1,
    // BOSS is a value of its own and not a variety of MONSTER: a test for MONSTER alone doesn't
    // match it, and code meant for both must check both.
    BOSS = 2,
    NPC = 3,
    PROP = 4,
    MAX = 5,
};

template <>
struct EnumTraits<ACTOR_TYPE> {
    static constexpr std::string_view TypeName = "ACTOR_TYPE";
    // Six lines for five actor kinds and MAX; a new kind needs the enumerator, a line here and a
    // higher count.
    static constexpr std::array<EnumName<ACTOR_TYPE>, 6> Names{{
        {"PLAYER", ACTOR_TYPE::PLAYER},
        {"MONSTER", ACTOR_TYPE::MONSTER},
        {"BOSS", ACTOR_TYPE::BOSS},
        {"NPC", ACTOR_TYPE::NPC},
        {"PROP", ACTOR_TYPE::PROP},
        {"MAX", ACTOR_TYPE::MAX},
    }};
};

/// Body kind of an actor template.
enum class ACTOR_PREFAB_TYPE : int32_t {
    // This axis is separate from ACTOR_TYPE, and the numbers don't correspond: 1 is CREATURE here
    // but MONSTER there, and 2 is OBJECT here but BOSS there. Never cast one into the other.
    HUMAN = 0,
    CREATURE = 1,
    OBJECT = 2,
    MAX = 3,
};

template <>
struct EnumTraits<ACTOR_PREFAB_TYPE> {
    static constexpr std::string_view TypeName = "ACTOR_PREFAB_TYPE";
    // The four entries follow the values 0 to 3, so here the index and the number agree.
    static constexpr std::array<EnumName<ACTOR_PREFAB_TYPE>, 4> Names{{
        {"HUMAN", ACTOR_PREFAB_TYPE::HUMAN},
        {"CREATURE", ACTOR_PREFAB_TYPE::CREATURE},
        {"OBJECT", ACTOR_PREFAB_TYPE::OBJECT},
        {"MAX", ACTOR_PREFAB_TYPE::MAX},
    }};
};

/// How an actor moves.
enum class MOVE_TYPE : int32_t {
    // GROUND is 0 as a way of moving but 4 as a skill target in SKILL_TARGET_TYPE. The shared word
    // carries no shared number.
    GROUND = 0,
    FLIGHT = 1,
    PROJECTILE = 2,
    FOLLOW_OWNER = 3,
    MAX = 4,
};

template <>
struct EnumTraits<MOVE_TYPE> {
    static constexpr std::string_view TypeName = "MOVE_TYPE";
    // The strings hold the bare enumerator without its type, so a name such as "GROUND" only
    // identifies a value once the enum is known.
    static constexpr std::array<EnumName<MOVE_TYPE>, 5> Names{{
        {"GROUND", MOVE_TYPE::GROUND},
        {"FLIGHT", MOVE_TYPE::FLIGHT},
        {"PROJECTILE", MOVE_TYPE::PROJECTILE},
        {"FOLLOW_OWNER", MOVE_TYPE::FOLLOW_OWNER},
        {"MAX", MOVE_TYPE::MAX},
    }};
};

/// What a skill aims at.
enum class SKILL_TARGET_TYPE : int32_t {
    NONE = 0,
    // ENEMY comes before ALLY here (1, 2), while AREA_EFFECT_TARGET_TYPE has ALLY first (0, 1).
    // Converting between the two needs a mapping by name: the bare number 1 means an enemy in
    // both, but 2 is ALLY here and MAX there.
    ENEMY = 1,
    ALLY = 2,
    SELF = 3,
    GROUND = 4,
    MAX = 5,
};

template <>
struct EnumTraits<SKILL_TARGET_TYPE> {
    static constexpr std::string_view TypeName = "SKILL_TARGET_TYPE";
    // Six entries, of which NONE and MAX name no target, leaving four that do.
    static constexpr std::array<EnumName<SKILL_TARGET_TYPE>, 6> Names{{
        {"NONE", SKILL_TARGET_TYPE::NONE},
        {"ENEMY", SKILL_TARGET_TYPE::ENEMY},
        {"ALLY", SKILL_TARGET_TYPE::ALLY},
        {"SELF", SKILL_TARGET_TYPE::SELF},
        {"GROUND", SKILL_TARGET_TYPE::GROUND},
        {"MAX", SKILL_TARGET_TYPE::MAX},
    }};
};

/// How a skill runs.
enum class SKILL_ACTIVE_TYPE : int32_t {
    INSTANT = 0,
    TOGGLE = 1,
    CHARGING = 2,
    CHANNELING = 3,
    CASTING = 4,
    // PASSIVE is listed among the active types, so holding a SKILL_ACTIVE_TYPE doesn't mean that a
    // skill is used actively; the value has to be checked.
    PASSIVE = 5,
    MAX = 6,
};

template <>
struct EnumTraits<SKILL_ACTIVE_TYPE> {
    static constexpr std::string_view TypeName = "SKILL_ACTIVE_TYPE";
    // Seven lines for six ways of running and MAX, in value order.
    static constexpr std::array<EnumName<SKILL_ACTIVE_TYPE>, 7> Names{{
        {"INSTANT", SKILL_ACTIVE_TYPE::INSTANT},
        {"TOGGLE", SKILL_ACTIVE_TYPE::TOGGLE},
        {"CHARGING", SKILL_ACTIVE_TYPE::CHARGING},
        {"CHANNELING", SKILL_ACTIVE_TYPE::CHANNELING},
        {"CASTING", SKILL_ACTIVE_TYPE::CASTING},
        {"PASSIVE", SKILL_ACTIVE_TYPE::PASSIVE},
        {"MAX", SKILL_ACTIVE_TYPE::MAX},
    }};
};

/// Kind of skill for the automatic skill use.
enum class SKILL_CATEGORY_TYPE : int32_t {
    NONE = 0,
    BUFF = 1,
    DAMAGE = 2,
    // TOGGLE and CHANNELING also occur in SKILL_ACTIVE_TYPE with other numbers: 1 and 3 there, 3
    // and 4 here. A cast would turn CHANNELING there into TOGGLE here.
    TOGGLE = 3,
    CHANNELING = 4,
    HP_RECOVERY = 5,
    MP_RECOVERY = 6,
    MAX = 7,
};

template <>
struct EnumTraits<SKILL_CATEGORY_TYPE> {
    static constexpr std::string_view TypeName = "SKILL_CATEGORY_TYPE";
    // The eight lines cover six real categories, 1 to 6, between NONE and MAX.
    static constexpr std::array<EnumName<SKILL_CATEGORY_TYPE>, 8> Names{{
        {"NONE", SKILL_CATEGORY_TYPE::NONE},
        {"BUFF", SKILL_CATEGORY_TYPE::BUFF},
        {"DAMAGE", SKILL_CATEGORY_TYPE::DAMAGE},
        {"TOGGLE", SKILL_CATEGORY_TYPE::TOGGLE},
        {"CHANNELING", SKILL_CATEGORY_TYPE::CHANNELING},
        {"HP_RECOVERY", SKILL_CATEGORY_TYPE::HP_RECOVERY},
        {"MP_RECOVERY", SKILL_CATEGORY_TYPE::MP_RECOVERY},
        {"MAX", SKILL_CATEGORY_TYPE::MAX},
    }};
};

/// Melee or ranged skill.
enum class SKILL_RANGE_TYPE : int32_t {
    // NONE is a third answer beside melee and ranged, so "not MELEE" doesn't imply RANGE; code
    // that splits skills in two has to decide where NONE goes.
    NONE = 0,
    MELEE = 1,
    RANGE = 2,
    MAX = 3,
};

template <>
struct EnumTraits<SKILL_RANGE_TYPE> {
    static constexpr std::string_view TypeName = "SKILL_RANGE_TYPE";
    static constexpr std::array<EnumName<SKILL_RANGE_TYPE>, 4> Names{{
        {"NONE", SKILL_RANGE_TYPE::NONE},
        {"MELEE", SKILL_RANGE_TYPE::MELEE},
        {"RANGE", SKILL_RANGE_TYPE::RANGE},
        {"MAX", SKILL_RANGE_TYPE::MAX},
    }};
};

/// A stance a skill puts its user in.
enum class STANCE_TYPE : int32_t {
    // Zero stands for no stance, so a value-initialised field changes nothing about what is
    // recorded: it reads as the absence of RUSH and DEFENCE.
    NONE = 0,
    RUSH = 1,
    DEFENCE = 2,
    MAX = 3,
};

template <>
struct EnumTraits<STANCE_TYPE> {
    static constexpr std::string_view TypeName = "STANCE_TYPE";
    static constexpr std::array<EnumName<STANCE_TYPE>, 4> Names{{
        {"NONE", STANCE_TYPE::NONE},
        {"RUSH", STANCE_TYPE::RUSH},
        {"DEFENCE", STANCE_TYPE::DEFENCE},
        {"MAX", STANCE_TYPE::MAX},
    }};
};

/// A yes/no cell.
enum class YES_NO_TYPE : int32_t {
    // NO and YES match the numbers of false and true, but a scoped enum has no implicit conversion
    // to bool, so callers compare with YES. A cast to bool would also turn MAX, which is 2, into
    // true.
    NO = 0,
    YES = 1,
    MAX = 2,
};

template <>
struct EnumTraits<YES_NO_TYPE> {
    static constexpr std::string_view TypeName = "YES_NO_TYPE";
    // The words accepted by this list are the enumerators in capitals; forms such as "true" or "1"
    // have no entry.
    static constexpr std::array<EnumName<YES_NO_TYPE>, 3> Names{{
        {"NO", YES_NO_TYPE::NO},
        {"YES", YES_NO_TYPE::YES},
        {"MAX", YES_NO_TYPE::MAX},
    }};
};

/// Who receives a buff.
enum class EFFECT_TARGET_TYPE : int32_t {
    TARGET = 0,
    // SELF is 1 here and 3 in SKILL_TARGET_TYPE, so a skill's target can't be cast into a buff's
    // receiver.
    SELF = 1,
    MAX = 2,
};

template <>
struct EnumTraits<EFFECT_TARGET_TYPE> {
    static constexpr std::string_view TypeName = "EFFECT_TARGET_TYPE";
    static constexpr std::array<EnumName<EFFECT_TARGET_TYPE>, 3> Names{{
        {"TARGET", EFFECT_TARGET_TYPE::TARGET},
        {"SELF", EFFECT_TARGET_TYPE::SELF},
        {"MAX", EFFECT_TARGET_TYPE::MAX},
    }};
};

/// When an effect triggers.
enum class EFFECT_TRIGGER_TYPE : int32_t {
    NONE = 0,
    ATTACKED = 1,
    // ALWAYS is 2 here and 9 in TIME_TYPE; the two share only the word.
    ALWAYS = 2,
    MAX = 3,
};

template <>
struct EnumTraits<EFFECT_TRIGGER_TYPE> {
    static constexpr std::string_view TypeName = "EFFECT_TRIGGER_TYPE";
    static constexpr std::array<EnumName<EFFECT_TRIGGER_TYPE>, 4> Names{{
        {"NONE", EFFECT_TRIGGER_TYPE::NONE},
        {"ATTACKED", EFFECT_TRIGGER_TYPE::ATTACKED},
        {"ALWAYS", EFFECT_TRIGGER_TYPE::ALWAYS},
        {"MAX", EFFECT_TRIGGER_TYPE::MAX},
    }};
};

/// What an effect does.
enum class EFFECT_TYPE : int32_t {
    // Zero is a real effect, so a value-initialised EFFECT_TYPE means FIX_DAMAGE and can't stand
    // for "no effect".
    FIX_DAMAGE = 0,
    ATTACK_DAMAGE = 1,
    // BUFF and DEBUFF are two values, not one with a sign, and BUFF is 2 here but 1 in
    // SKILL_CATEGORY_TYPE.
    BUFF = 2,
    DEBUFF = 3,
    SPAWN = 4,
    CHANGE_STANCE = 5,
    PASSIVE = 6,
    ABILITY = 7,
    MAX = 8,
};

template <>
struct EnumTraits<EFFECT_TYPE> {
    static constexpr std::string_view TypeName = "EFFECT_TYPE";
    // Nine lines for eight effects and MAX. A new effect placed before MAX keeps the existing
    // numbers only if it takes 8 and MAX becomes 9.
    static constexpr std::array<EnumName<EFFECT_TYPE>, 9> Names{{
        {"FIX_DAMAGE", EFFECT_TYPE::FIX_DAMAGE},
        {"ATTACK_DAMAGE", EFFECT_TYPE::ATTACK_DAMAGE},
        {"BUFF", EFFECT_TYPE::BUFF},
        {"DEBUFF", EFFECT_TYPE::DEBUFF},
        {"SPAWN", EFFECT_TYPE::SPAWN},
        {"CHANGE_STANCE", EFFECT_TYPE::CHANGE_STANCE},
        {"PASSIVE", EFFECT_TYPE::PASSIVE},
        {"ABILITY", EFFECT_TYPE::ABILITY},
        {"MAX", EFFECT_TYPE::MAX},
    }};
};

/// Effect ordering.
enum class ORDER_TYPE : int32_t {
    // NONE holds the lowest number, so sorting by the raw value would put it ahead of PRE_ORDER
    // and not between PRE_ORDER and AFTER_ORDER.
    NONE = 0,
    PRE_ORDER = 1,
    AFTER_ORDER = 2,
    MAX = 3,
};

template <>
struct EnumTraits<ORDER_TYPE> {
    static constexpr std::string_view TypeName = "ORDER_TYPE";
    static constexpr std::array<EnumName<ORDER_TYPE>, 4> Names{{
        {"NONE", ORDER_TYPE::NONE},
        {"PRE_ORDER", ORDER_TYPE::PRE_ORDER},
        {"AFTER_ORDER", ORDER_TYPE::AFTER_ORDER},
        {"MAX", ORDER_TYPE::MAX},
    }};
};

/// Which team an area effect touches.
enum class AREA_EFFECT_TARGET_TYPE : int32_t {
    // There is no NONE and no value for both teams: a field of this type names exactly one side,
    // and its value-initialised state is ALLY.
    ALLY = 0,
    ENEMY = 1,
    MAX = 2,
};

template <>
struct EnumTraits<AREA_EFFECT_TARGET_TYPE> {
    static constexpr std::string_view TypeName = "AREA_EFFECT_TARGET_TYPE";
    static constexpr std::array<EnumName<AREA_EFFECT_TARGET_TYPE>, 3> Names{{
        {"ALLY", AREA_EFFECT_TARGET_TYPE::ALLY},
        {"ENEMY", AREA_EFFECT_TARGET_TYPE::ENEMY},
        {"MAX", AREA_EFFECT_TARGET_TYPE::MAX},
    }};
};

/// Whether an area effect follows its owner.
enum class AREA_EFFECT_MOVE_TYPE : int32_t {
    // FIX is the value-initialised state, so FOLLOW has to be set explicitly.
    FIX = 0,
    FOLLOW = 1,
    MAX = 2,
};

template <>
struct EnumTraits<AREA_EFFECT_MOVE_TYPE> {
    static constexpr std::string_view TypeName = "AREA_EFFECT_MOVE_TYPE";
    static constexpr std::array<EnumName<AREA_EFFECT_MOVE_TYPE>, 3> Names{{
        {"FIX", AREA_EFFECT_MOVE_TYPE::FIX},
        {"FOLLOW", AREA_EFFECT_MOVE_TYPE::FOLLOW},
        {"MAX", AREA_EFFECT_MOVE_TYPE::MAX},
    }};
};

/// An animated effect or a sound.
enum class RESOURCE_TYPE : int32_t {
    // These two kinds fill 0 and 1, and MAX at 2 is their count.
    EFFECT = 0,
    AUDIO = 1,
    MAX = 2,
};

template <>
struct EnumTraits<RESOURCE_TYPE> {
    static constexpr std::string_view TypeName = "RESOURCE_TYPE";
    static constexpr std::array<EnumName<RESOURCE_TYPE>, 3> Names{{
        {"EFFECT", RESOURCE_TYPE::EFFECT},
        {"AUDIO", RESOURCE_TYPE::AUDIO},
        {"MAX", RESOURCE_TYPE::MAX},
    }};
};

/// A sound plays once or repeats.
enum class PLAY_TYPE : int32_t {
    // Zero is CLAMP, so a value-initialised field means play once, and LOOP has to be chosen.
    CLAMP = 0,
    LOOP = 1,
    MAX = 2,
};

template <>
struct EnumTraits<PLAY_TYPE> {
    static constexpr std::string_view TypeName = "PLAY_TYPE";
    static constexpr std::array<EnumName<PLAY_TYPE>, 3> Names{{
        {"CLAMP", PLAY_TYPE::CLAMP},
        {"LOOP", PLAY_TYPE::LOOP},
        {"MAX", PLAY_TYPE::MAX},
    }};
};

/// Play range of a visual effect item.
enum class PLAY_RANGE_TYPE : int32_t {
    // ROOT is the zero value; NONE doesn't exist for this type, so an unset range can't be told
    // from ROOT.
    ROOT = 0,
    CHILD = 1,
    MAX = 2,
};

template <>
struct EnumTraits<PLAY_RANGE_TYPE> {
    static constexpr std::string_view TypeName = "PLAY_RANGE_TYPE";
    static constexpr std::array<EnumName<PLAY_RANGE_TYPE>, 3> Names{{
        {"ROOT", PLAY_RANGE_TYPE::ROOT},
        {"CHILD", PLAY_RANGE_TYPE::CHILD},
        {"MAX", PLAY_RANGE_TYPE::MAX},
    }};
};

/// How an item placed at a bone moves.
enum class COORDINATE_TYPE : int32_t {
    LOCAL = 0,
    // WORLD is one of three modes, so "not LOCAL" covers both WORLD and STAMP and doesn't single
    // out either.
    WORLD = 1,
    STAMP = 2,
    MAX = 3,
};

template <>
struct EnumTraits<COORDINATE_TYPE> {
    static constexpr std::string_view TypeName = "COORDINATE_TYPE";
    static constexpr std::array<EnumName<COORDINATE_TYPE>, 4> Names{{
        {"LOCAL", COORDINATE_TYPE::LOCAL},
        {"WORLD", COORDINATE_TYPE::WORLD},
        {"STAMP", COORDINATE_TYPE::STAMP},
        {"MAX", COORDINATE_TYPE::MAX},
    }};
};

/// What a daily or weekly quest counts.
enum class REPEAT_QUEST_TYPE : int32_t {
    STAGE_TRY = 0,
    ARENA_TRY = 1,
    INFINITY_TOWER_TRY = 2,
    GIVE_FRIEND_POINT = 3,
    GUILD_RAID_TRY = 4,
    ENCHANT_EQUIPMENT = 5,
    SKILL_LEVEL_UP = 6,
    // The spelling of an enumerator and of its string in the names below agree letter for letter.
    // Changing only the string builds without complaint but alters the text tied to value 7, so
    // data written with the old text would no longer match.
    EQUIPMENT_ENHACNE = 7,
    GACHA_TRY = 8,
    QUICK_BATTLE_TRY = 9,
    SHOP_BUY = 10,
    IDLE_REWARD = 11,
    EQUIPMENT_MIX = 12,
    // The end marker of this enum: thirteen quest kinds, 0 to 12, come before it. It is spelled
    // NAX, so a template that asks a type for MAX doesn't compile with REPEAT_QUEST_TYPE.
    NAX = 13,
};

template <>
struct EnumTraits<REPEAT_QUEST_TYPE> {
    static constexpr std::string_view TypeName = "REPEAT_QUEST_TYPE";
    // Fourteen lines: the thirteen kinds and NAX.
    static constexpr std::array<EnumName<REPEAT_QUEST_TYPE>, 14> Names{{
        {"STAGE_TRY", REPEAT_QUEST_TYPE::STAGE_TRY},
        {"ARENA_TRY", REPEAT_QUEST_TYPE::ARENA_TRY},
        {"INFINITY_TOWER_TRY", REPEAT_QUEST_TYPE::INFINITY_TOWER_TRY},
        {"GIVE_FRIEND_POINT", REPEAT_QUEST_TYPE::GIVE_FRIEND_POINT},
        {"GUILD_RAID_TRY", REPEAT_QUEST_TYPE::GUILD_RAID_TRY},
        {"ENCHANT_EQUIPMENT", REPEAT_QUEST_TYPE::ENCHANT_EQUIPMENT},
        {"SKILL_LEVEL_UP", REPEAT_QUEST_TYPE::SKILL_LEVEL_UP},
        {"EQUIPMENT_ENHACNE", REPEAT_QUEST_TYPE::EQUIPMENT_ENHACNE},
        {"GACHA_TRY", REPEAT_QUEST_TYPE::GACHA_TRY},
        {"QUICK_BATTLE_TRY", REPEAT_QUEST_TYPE::QUICK_BATTLE_TRY},
        {"SHOP_BUY", REPEAT_QUEST_TYPE::SHOP_BUY},
        {"IDLE_REWARD", REPEAT_QUEST_TYPE::IDLE_REWARD},
        {"EQUIPMENT_MIX", REPEAT_QUEST_TYPE::EQUIPMENT_MIX},
        {"NAX", REPEAT_QUEST_TYPE::NAX},
    }};
};

/// Button and event sounds.
enum class UI_SOUND_CATEGORY : int32_t {
    // Unlike most enums here, these entries use mixed case, and std::string_view compares letter
    // by letter: "Button" equals its entry but "BUTTON" doesn't.
    Button = 0,
    GatchaOpen = 1,
    GatchaSpeical = 2,
    GatchaNormal = 3,
    QuestComplete = 4,
    AcountLevelUp = 5,
    Alram = 6,
    Enhance = 7,
    Mix = 8,
    Reward = 9,
    ClearStage = 10,
    MAX = 11,
};

template <>
struct EnumTraits<UI_SOUND_CATEGORY> {
    static constexpr std::string_view TypeName = "UI_SOUND_CATEGORY";
    // Eleven sounds and MAX make twelve. MAX is the one entry in capitals.
    static constexpr std::array<EnumName<UI_SOUND_CATEGORY>, 12> Names{{
        {"Button", UI_SOUND_CATEGORY::Button},
        {"GatchaOpen", UI_SOUND_CATEGORY::GatchaOpen},
        {"GatchaSpeical", UI_SOUND_CATEGORY::GatchaSpeical},
        {"GatchaNormal", UI_SOUND_CATEGORY::GatchaNormal},
        {"QuestComplete", UI_SOUND_CATEGORY::QuestComplete},
        {"AcountLevelUp", UI_SOUND_CATEGORY::AcountLevelUp},
        {"Alram", UI_SOUND_CATEGORY::Alram},
        {"Enhance", UI_SOUND_CATEGORY::Enhance},
        {"Mix", UI_SOUND_CATEGORY::Mix},
        {"Reward", UI_SOUND_CATEGORY::Reward},
        {"ClearStage", UI_SOUND_CATEGORY::ClearStage},
        {"MAX", UI_SOUND_CATEGORY::MAX},
    }};
};

/// The window that is showing.
enum class UI_WINDOW_TYPE : int32_t {
    NONE = 0,
    TOWN = 1,
    STAGE = 2,
    EXPLOER = 3,
    CHATTING = 4,
    // The town windows are numbered in blocks of ten by their page: 10 and 11 for equipment, 20 to
    // 22 for the market, up to 70 to 73 for the shop. A new tab fits into the free numbers of its
    // block without moving the others.
    TOWN_EQUIPMENT_ENHANCE = 10,
    TOWN_EQUIPMENT_UPGRADE = 11,
    TOWN_MARKET_BUY = 20,
    TOWN_MARKET_SELL = 21,
    TOWN_MARKET_TRADE = 22,
    TOWN_COSTUME_MIX = 30,
    TOWN_GACHA_EQUIPMENT = 40,
    TOWN_GACHA_COSTUME = 41,
    TOWN_COLLECTION_COSTUME = 50,
    TOWN_COLLECTION_MONSTERCARD = 51,
    TOWN_ENCHANT_BLESS = 60,
    TOWN_ENCHANT_MIX = 61,
    TOWN_ENCHANT_POTION = 62,
    TOWN_SHOP_ITEN = 70,
    TOWN_SHOP_ARENA = 71,
    TOWN_SHOP_MAILIEAGE = 72,
    TOWN_SHOP_DIAMOND = 73,
    // Windows outside the town start again at 500 in the same blocks of ten: inventory from 500,
    // friends from 510, raid from 520 and the tower at 530.
    INVENTORY_EQUIPMENT = 500,
    INVENTORY_SKILL = 501,
    INVENTORY_COSTUME = 502,
    FRIEND_LIST = 510,
    FRIEND_ADD = 511,
    FRIEND_REQUEST = 512,
    RAID = 520,
    RAID_TRY = 521,
    INFINITY_TOWER = 530,
    EQUIPMENT_DETAIL = 1000,
    COSTUME_DETAIL = 1001,
    SKILL_DETAIL = 1002,
    // IDLE_REWARD is 1010 as a window but 11 as a quest kind in REPEAT_QUEST_TYPE; the names
    // coincide, the numbers don't.
    IDLE_REWARD = 1010,
    AD_IDEL_REWARD = 1011,
    QUEST_DAILY = 1020,
    QUEST_WEEKLY = 1021,
    QUEST_MAIN = 1022,
    // Next after QUEST_MAIN at 1022, so it bounds the values but doesn't count them: there are 39
    // before it, NONE included. A new window in the quest block would take 1023 and push MAX up.
    MAX = 1023,
};

template <>
struct EnumTraits<UI_WINDOW_TYPE> {
    static constexpr std::string_view TypeName = "UI_WINDOW_TYPE";
    // Forty lines for values that reach 1023, so positions don't equal values: INVENTORY_EQUIPMENT
    // is at index 22 with value 500. Search by value and don't index with it.
    static constexpr std::array<EnumName<UI_WINDOW_TYPE>, 40> Names{{
        {"NONE", UI_WINDOW_TYPE::NONE},
        {"TOWN", UI_WINDOW_TYPE::TOWN},
        {"STAGE", UI_WINDOW_TYPE::STAGE},
        {"EXPLOER", UI_WINDOW_TYPE::EXPLOER},
        {"CHATTING", UI_WINDOW_TYPE::CHATTING},
        {"TOWN_EQUIPMENT_ENHANCE", UI_WINDOW_TYPE::TOWN_EQUIPMENT_ENHANCE},
        {"TOWN_EQUIPMENT_UPGRADE", UI_WINDOW_TYPE::TOWN_EQUIPMENT_UPGRADE},
        {"TOWN_MARKET_BUY", UI_WINDOW_TYPE::TOWN_MARKET_BUY},
        {"TOWN_MARKET_SELL", UI_WINDOW_TYPE::TOWN_MARKET_SELL},
        {"TOWN_MARKET_TRADE", UI_WINDOW_TYPE::TOWN_MARKET_TRADE},
        {"TOWN_COSTUME_MIX", UI_WINDOW_TYPE::TOWN_COSTUME_MIX},
        {"TOWN_GACHA_EQUIPMENT", UI_WINDOW_TYPE::TOWN_GACHA_EQUIPMENT},
        {"TOWN_GACHA_COSTUME", UI_WINDOW_TYPE::TOWN_GACHA_COSTUME},
        {"TOWN_COLLECTION_COSTUME", UI_WINDOW_TYPE::TOWN_COLLECTION_COSTUME},
        {"TOWN_COLLECTION_MONSTERCARD", UI_WINDOW_TYPE::TOWN_COLLECTION_MONSTERCARD},
        {"TOWN_ENCHANT_BLESS", UI_WINDOW_TYPE::TOWN_ENCHANT_BLESS},
        {"TOWN_ENCHANT_MIX", UI_WINDOW_TYPE::TOWN_ENCHANT_MIX},
        {"TOWN_ENCHANT_POTION", UI_WINDOW_TYPE::TOWN_ENCHANT_POTION},
        {"TOWN_SHOP_ITEN", UI_WINDOW_TYPE::TOWN_SHOP_ITEN},
        {"TOWN_SHOP_ARENA", UI_WINDOW_TYPE::TOWN_SHOP_ARENA},
        {"TOWN_SHOP_MAILIEAGE", UI_WINDOW_TYPE::TOWN_SHOP_MAILIEAGE},
        {"TOWN_SHOP_DIAMOND", UI_WINDOW_TYPE::TOWN_SHOP_DIAMOND},
        {"INVENTORY_EQUIPMENT", UI_WINDOW_TYPE::INVENTORY_EQUIPMENT},
        {"INVENTORY_SKILL", UI_WINDOW_TYPE::INVENTORY_SKILL},
        {"INVENTORY_COSTUME", UI_WINDOW_TYPE::INVENTORY_COSTUME},
        {"FRIEND_LIST", UI_WINDOW_TYPE::FRIEND_LIST},
        {"FRIEND_ADD", UI_WINDOW_TYPE::FRIEND_ADD},
        {"FRIEND_REQUEST", UI_WINDOW_TYPE::FRIEND_REQUEST},
        {"RAID", UI_WINDOW_TYPE::RAID},
        {"RAID_TRY", UI_WINDOW_TYPE::RAID_TRY},
        {"INFINITY_TOWER", UI_WINDOW_TYPE::INFINITY_TOWER},
        {"EQUIPMENT_DETAIL", UI_WINDOW_TYPE::EQUIPMENT_DETAIL},
        {"COSTUME_DETAIL", UI_WINDOW_TYPE::COSTUME_DETAIL},
        {"SKILL_DETAIL", UI_WINDOW_TYPE::SKILL_DETAIL},
        {"IDLE_REWARD", UI_WINDOW_TYPE::IDLE_REWARD},
        {"AD_IDEL_REWARD", UI_WINDOW_TYPE::AD_IDEL_REWARD},
        {"QUEST_DAILY", UI_WINDOW_TYPE::QUEST_DAILY},
        {"QUEST_WEEKLY", UI_WINDOW_TYPE::QUEST_WEEKLY},
        {"QUEST_MAIN", UI_WINDOW_TYPE::QUEST_MAIN},
        {"MAX", UI_WINDOW_TYPE::MAX},
    }};
};

/// Skeleton slots of the character (the names bind the skeleton assets).
enum class COSTUME_SLOT_TYPE : int32_t {
    // Slot 0 is a real slot, so zero can't mark an empty or unknown slot; MAX is the only entry
    // that names none.
    w_1hd = 0,
    w_2hd = 1,
    w_2hd_1 = 2,
    // Here the a and b forms follow their base directly: armd1 is 3, armd1a is 4, armd1b is 5.
    // That isn't a rule for the whole enum, so don't reach a variant by adding to its base.
    armd1 = 3,
    armd1a = 4,
    armd1b = 5,
    armd2 = 6,
    armd2a = 7,
    armd2b = 8,
    armu1 = 9,
    armu1a = 10,
    armu1b = 11,
    armu2 = 12,
    armu2a = 13,
    armu2b = 14,
    body1 = 15,
    body1a = 16,
    body1b = 17,
    body1c = 18,
    body1d = 19,
    body1e = 20,
    // There is body2a but no plain body2, just as shoulder1a and shoulder2a have no base form.
    // Code that cuts the suffix to find a base slot would look for names that don't exist.
    body2a = 21,
    ear1 = 22,
    ear2 = 23,
    face1 = 24,
    face1a = 25,
    face1b = 26,
    face2a = 27,
    face2b = 28,
    face_hit = 29,
    face_dead = 30,
    hairb1 = 31,
    hairb2 = 32,
    hairb3 = 33,
    hairf1 = 34,
    hairf2 = 35,
    hairs1 = 36,
    hairs2 = 37,
    hand1 = 38,
    hand1a = 39,
    hand2 = 40,
    hand2a = 41,
    // The hat slots break the pattern of the arms: hat1 + 1 is hat2, not hat1a, which is 44. There
    // is a hat2b but no hat2a.
    hat1 = 42,
    hat2 = 43,
    hat1a = 44,
    hat1b = 45,
    hat2b = 46,
    head = 47,
    knee1 = 48,
    knee2 = 49,
    legd1 = 50,
    legd1a = 51,
    legd2 = 52,
    legd2a = 53,
    legu1 = 54,
    legu1a = 55,
    legu2 = 56,
    legu2a = 57,
    shield1 = 58,
    shoulder1a = 59,
    shoulder2a = 60,
    wing1 = 61,
    wing2 = 62,
    tail = 63,
    // The slots fill 0 to 63 without a gap, so 64 is their exact count and an array of this size
    // can be indexed by slot.
    MAX = 64,
};

template <>
struct EnumTraits<COSTUME_SLOT_TYPE> {
    static constexpr std::string_view TypeName = "COSTUME_SLOT_TYPE";
    // The 64 slots and MAX. Since the strings bind assets by name, a changed string breaks that
    // tie even though the code still compiles; a changed enumerator alone is caught by the
    // compiler on its line here.
    static constexpr std::array<EnumName<COSTUME_SLOT_TYPE>, 65> Names{{
        {"w_1hd", COSTUME_SLOT_TYPE::w_1hd},
        {"w_2hd", COSTUME_SLOT_TYPE::w_2hd},
        {"w_2hd_1", COSTUME_SLOT_TYPE::w_2hd_1},
        {"armd1", COSTUME_SLOT_TYPE::armd1},
        {"armd1a", COSTUME_SLOT_TYPE::armd1a},
        {"armd1b", COSTUME_SLOT_TYPE::armd1b},
        {"armd2", COSTUME_SLOT_TYPE::armd2},
        {"armd2a", COSTUME_SLOT_TYPE::armd2a},
        {"armd2b", COSTUME_SLOT_TYPE::armd2b},
        {"armu1", COSTUME_SLOT_TYPE::armu1},
        {"armu1a", COSTUME_SLOT_TYPE::armu1a},
        {"armu1b", COSTUME_SLOT_TYPE::armu1b},
        {"armu2", COSTUME_SLOT_TYPE::armu2},
        {"armu2a", COSTUME_SLOT_TYPE::armu2a},
        {"armu2b", COSTUME_SLOT_TYPE::armu2b},
        {"body1", COSTUME_SLOT_TYPE::body1},
        {"body1a", COSTUME_SLOT_TYPE::body1a},
        {"body1b", COSTUME_SLOT_TYPE::body1b},
        {"body1c", COSTUME_SLOT_TYPE::body1c},
        {"body1d", COSTUME_SLOT_TYPE::body1d},
        {"body1e", COSTUME_SLOT_TYPE::body1e},
        {"body2a", COSTUME_SLOT_TYPE::body2a},
        {"ear1", COSTUME_SLOT_TYPE::ear1},
        {"ear2", COSTUME_SLOT_TYPE::ear2},
        {"face1", COSTUME_SLOT_TYPE::face1},
        {"face1a", COSTUME_SLOT_TYPE::face1a},
        {"face1b", COSTUME_SLOT_TYPE::face1b},
        {"face2a", COSTUME_SLOT_TYPE::face2a},
        {"face2b", COSTUME_SLOT_TYPE::face2b},
        {"face_hit", COSTUME_SLOT_TYPE::face_hit},
        {"face_dead", COSTUME_SLOT_TYPE::face_dead},
        {"hairb1", COSTUME_SLOT_TYPE::hairb1},
        {"hairb2", COSTUME_SLOT_TYPE::hairb2},
        {"hairb3", COSTUME_SLOT_TYPE::hairb3},
        {"hairf1", COSTUME_SLOT_TYPE::hairf1},
        {"hairf2", COSTUME_SLOT_TYPE::hairf2},
        {"hairs1", COSTUME_SLOT_TYPE::hairs1},
        {"hairs2", COSTUME_SLOT_TYPE::hairs2},
        {"hand1", COSTUME_SLOT_TYPE::hand1},
        {"hand1a", COSTUME_SLOT_TYPE::hand1a},
        {"hand2", COSTUME_SLOT_TYPE::hand2},
        {"hand2a", COSTUME_SLOT_TYPE::hand2a},
        {"hat1", COSTUME_SLOT_TYPE::hat1},
        {"hat2", COSTUME_SLOT_TYPE::hat2},
        {"hat1a", COSTUME_SLOT_TYPE::hat1a},
        {"hat1b", COSTUME_SLOT_TYPE::hat1b},
        {"hat2b", COSTUME_SLOT_TYPE::hat2b},
        {"head", COSTUME_SLOT_TYPE::head},
        {"knee1", COSTUME_SLOT_TYPE::knee1},
        {"knee2", COSTUME_SLOT_TYPE::knee2},
        {"legd1", COSTUME_SLOT_TYPE::legd1},
        {"legd1a", COSTUME_SLOT_TYPE::legd1a},
        {"legd2", COSTUME_SLOT_TYPE::legd2},
        {"legd2a", COSTUME_SLOT_TYPE::legd2a},
        {"legu1", COSTUME_SLOT_TYPE::legu1},
        {"legu1a", COSTUME_SLOT_TYPE::legu1a},
        {"legu2", COSTUME_SLOT_TYPE::legu2},
        {"legu2a", COSTUME_SLOT_TYPE::legu2a},
        {"shield1", COSTUME_SLOT_TYPE::shield1},
        {"shoulder1a", COSTUME_SLOT_TYPE::shoulder1a},
        {"shoulder2a", COSTUME_SLOT_TYPE::shoulder2a},
        {"wing1", COSTUME_SLOT_TYPE::wing1},
        {"wing2", COSTUME_SLOT_TYPE::wing2},
        {"tail", COSTUME_SLOT_TYPE::tail},
        {"MAX", COSTUME_SLOT_TYPE::MAX},
    }};
};
