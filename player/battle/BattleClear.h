// BattleClear: what a won battle changes in the player's store and records, at the moment the screen hands it on.
#pragma once

#include <cstdint>

#include "core/time/DateTime.h"

/// Static. Each clear makes its changes in the order written; the screens call it when they show the clear.
class BattleClear {
public:
    BattleClear() = delete;

    /// Whole seconds from the player's registration to `now`, truncated toward zero (a clear record's stamp).
    static int32_t ClearTimeStamp(const DateTime& now);
    /// A stage cleared: its record (sent to the server), the store's clear of it, the stage-clear quest, the
    /// contents it opens, and, for the first stage, the start of the idle reward clock.
    static void ClearStage(int32_t stageIndex, const DateTime& now);
    /// A tower floor cleared: its record and the store's clear of it.
    static void ClearInfiniteTower(int32_t floor, const DateTime& now);
};
