// ActorStats: a character's stat sheet, one ActorStat per STAT_TYPE, with primary-to-derived stat rules.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "data/enums/StatType.h"
#include "data/stats/ActorStat.h"

struct ActorStatusTable_ActorStatusData;

/// Used by battle actors, the player data store and the character screens on the main thread. The changing
/// operations log and skip a stat type outside NONE .. MP_POTION_RATE instead of indexing with it.
class ActorStats {
public:
    static constexpr size_t StatCount = static_cast<size_t>(STAT_TYPE::MAX);
    using OnModify = std::function<void()>;

    /// One stat per STAT_TYPE value (NONE has a slot of its own), index = value.
    std::array<ActorStat, StatCount> Stats;
    /// The main primary stat; NONE after construction and after Clear.
    STAT_TYPE MainStatType = STAT_TYPE::NONE;

    ActorStats() = default;
    ActorStats(const ActorStats&) = delete;
    ActorStats& operator=(const ActorStats&) = delete;

    /// Whether `type` names a slot (NONE .. MP_POTION_RATE); stat ids from outside are checked with it first.
    static bool IsValidStatType(STAT_TYPE type) {
        return static_cast<int32_t>(type) >= 0 && static_cast<int32_t>(type) < static_cast<int32_t>(STAT_TYPE::MAX);
    }

    /// The stat at that index; an out-of-range type throws std::out_of_range (the frame loop logs it).
    ActorStat& FindStat(STAT_TYPE type);
    const ActorStat& FindStat(STAT_TYPE type) const;
    /// Sets the base value only.
    void SetStat(STAT_TYPE type, int32_t value);
    /// Copies the base value and adds a copy of each of `stat`'s modifiers with `stat` itself as their source.
    void SetStat(STAT_TYPE type, const ActorStat& stat);
    /// The main stat of `other`, and every stat as SetStat copies it (in list order); the callbacks stay its own.
    void CopyFrom(const ActorStats& other);
    void SetMainStat(STAT_TYPE type) { MainStatType = type; }
    /// Base values from the 25 columns of a status row at `level`, in column order (a later column wins).
    void ApplyTableData(const ActorStatusTable_ActorStatusData& row, int32_t level);
    /// Adds a modifier to `type` and to the stats derived from it, then runs the callbacks.
    void AddStat(STAT_TYPE type, int32_t value, STAT_MODE_TYPE mode, const void* source);
    /// Removes `source`'s modifiers from `type` and its derived stats, then runs the callbacks.
    void RemoveStat(STAT_TYPE type, const void* source);
    /// Removes `source`'s modifiers from every stat, then runs the callbacks.
    void RemoveStats(const void* source);
    /// Adds `mod` to that one stat (nothing derived), then runs the callbacks.
    void AddStat(STAT_TYPE type, StatModifier* mod);
    /// Removes `mod` from that one stat, then runs the callbacks.
    void RemoveStat(STAT_TYPE type, StatModifier* mod);
    /// Appends a callback run after every modifier change made through the sheet, in the order added.
    void SetOnModifyDelegate(OnModify callback);
    /// Clears every stat's modifiers, drops the callbacks, main stat NONE; base values stay.
    void Clear();

private:
    void RunOnModify();
    std::vector<OnModify> _onModify;
};
