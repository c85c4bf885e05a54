// PlayerStatSheet: the played character's stat sheet and the cached battle point it gives.
#pragma once

#include <cstdint>

#include "data/enums/StatType.h"
#include "data/stats/ActorStats.h"

/// A part of the player store: every stat source of the character (record points, equipped entries, skills,
/// masteries, collection bonuses) is a modifier keyed by its entry. Any change marks the battle point stale.
class PlayerStatSheet {
public:
    PlayerStatSheet();

    ActorStats PlayerStats;
    STAT_TYPE PlayerMainStat = STAT_TYPE::NONE;

    /// Marks the battle point stale.
    void OnChangePlayerStats();
    void OnChangePlayerSkills();
    /// Hands the sheet's changes to OnChangePlayerStats again (after the sheet dropped its callbacks).
    void RegisterStatsHandler();

protected:
    /// Whether `_battlePoint` is the value of the current sheet and skills.
    bool _isDirtyBattlePoint = false;
    int32_t _battlePoint = 0;
};
