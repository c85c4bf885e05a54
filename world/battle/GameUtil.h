// GameUtil: the game's shared constants and its combat arithmetic.
#pragma once

#include <cstdint>

class ActorStats;
struct EffectTable_EffectData;

/// Stateless. Every ratio is an integer in 1/10000 (10000 = 100 %).
class GameUtil {
public:
    GameUtil() = delete;

    /// No entity or no skill instance, wherever a guid is optional.
    static constexpr uint32_t EmptyGuid = 0xFFFFFFFFu;

    /// Buff strength: over the row's params, a BUFF param adds its level value, a STAT param its base-stat value.
    static int32_t CalculateBuffValue(const ActorStats& stats, const EffectTable_EffectData& effectTable,
                                      int32_t level) {
        (void)stats;
        (void)effectTable;
        (void)level;
        return 0; // PENDING: the sum of the row's BUFF level values and STAT base-stat values (64-bit products).
    }
};
