// The small value types and enumerations of the player data store: owned lists, battle inputs, new-entry marks,
// free draws.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct NetBagData;

/// Bag lists own their entries, so equip slots, new-entry marks and stat sources keep stable identities.
using BagList = std::vector<std::unique_ptr<NetBagData>>;
/// A record list of the store; the store owns every entry.
template <class T>
using RecordList = std::vector<std::unique_ptr<T>>;

/// The first entry of an owning list that `pred` accepts, or null.
template <class List, class Pred>
auto FirstOf(const List& list, Pred pred) -> decltype(list.front().get()) {
    for (const auto& e : list)
        if (pred(*e)) return e.get();
    return nullptr;
}

/// A list owning each of `values`, in their order.
template <class T>
RecordList<T> OwnEach(std::vector<T>&& values) {
    RecordList<T> out;
    out.reserve(values.size());
    for (T& v : values) out.push_back(std::make_unique<T>(std::move(v)));
    return out;
}

/// Kind of the battle about to start.
enum class BATTLE_TYPE : int32_t {
    STAGE = 0,
    INFINITE_TOWER = 1,
    ARENA = 2,
    BOSS = 3,
    RAID = 4,
};

/// Why a reward is given; decides whether its new bag entries are tradeable.
enum class REWARD_EVENT_TYPE : int32_t {
    IDLE_BOX = 0,
    GACHA = 1,
    UPGRADE_EQUIPMENT = 2,
    MIX_EQUIPMENT = 3,
    MIX_COSTUME = 4,
    ITEM_ASSEMBLE = 5,
    STAGE_CLEAR = 6,
    TOWER_CLEAR = 7,
    SELECTIVE_BOX = 8,
    LEVEL_UP = 9,
    FREE_DIAMOND = 10,
    EQUIPMENT_MASTERY = 11,
    SKILL_MASTERY = 12,
    QUEST_CLEAR = 13,
    TUTORIAL_CLEAR = 14,
    RESOURCE_BOX = 15,
    MAX = 16,
};

/// A game-service platform an account can be bound to; only GOOGLEPLAY is kept.
enum class LOGIN_PLATFORM_TYPE : int32_t {
    NONE = 0,
    GOOGLEPLAY = 7,
};

/// The four active skill slots of the player record.
enum class SKILL_SLOT_TYPE : int32_t {
    SLOT_1 = 0,
    SLOT_2 = 1,
    SLOT_3 = 2,
    SLOT_4 = 3,
    MAX = 4,
};

/// The skill array handed to battle: the two potions, then the four active slots.
enum class ACTIVE_SKILL_SLOT_TYPE : int32_t {
    HP = 0,
    MP = 1,
    SKILL_0 = 2,
    SKILL_1 = 3,
    SKILL_2 = 4,
    SKILL_3 = 5,
    MAX = 6,
};

/// A changed player property of a server reply; the number travels on the wire.
enum class PLAYER_PROPERTY_TYPE : int32_t {
    name = 1,
    guild_name = 2,
    guild_id = 3,
    guild_mark = 4,
    level = 5,
    diamond = 6,
    gold = 7,
    red_gold = 8,
    guild_coin = 9,
    friend_coin = 10,
    arena_coin = 11,
    exp = 12,
    stat_point = 38,
    skill_point = 54,
    advertise_pass = 55,
    gender = 56,
};

/// A step of the daily repeat quests.
enum class DAILY_QUEST_STEP_TYPE : int32_t {
    NONE = 0,
    STEP_01 = 1, STEP_02 = 2, STEP_03 = 3, STEP_04 = 4, STEP_05 = 5,
    STEP_06 = 6, STEP_07 = 7, STEP_08 = 8, STEP_09 = 9, STEP_10 = 10,
    MAX = 11,
};

/// A step of the weekly repeat quests.
enum class WEEKLY_QUEST_STEP_TYPE : int32_t {
    NONE = 0,
    STEP_01 = 1, STEP_02 = 2, STEP_03 = 3, STEP_04 = 4, STEP_05 = 5,
    STEP_06 = 6, STEP_07 = 7, STEP_08 = 8, STEP_09 = 9, STEP_10 = 10,
    MAX = 11,
};

/// The battle about to start.
struct BattleInfo {
    BATTLE_TYPE BattleType = BATTLE_TYPE::STAGE;
    /// Stage id, tower floor id or other table id of the battle.
    int32_t TableId = 0;
};

/// Entries of one bag added since the player last looked; compared by identity, never owned.
struct NewBagData {
    int32_t Count = 0;
    std::vector<const NetBagData*> BagDataList;
};

/// Free draws left of one gacha.
struct FreeGachaCount {
    int32_t AttrIdx = 0;
    int32_t Count = 0;
};
