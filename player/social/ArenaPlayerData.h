// ArenaPlayerData: the pooled summary of one arena opponent.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/pool/PoolInstance.h"

/// The name is another player's text, kept as plain text; labels escape it.
class ArenaPlayerData : public ReusePoolInstance {
public:
    int64_t Pid = 0;
    // Empty optional means that no name has been set since the last reuse, which differs from a
    // name that is an empty string.
    std::optional<std::string> NickName;
    int Level = 0;
    int Rank = 0;
    int Score = 0;
    int64_t BattlePoint = 0;
    int Job = 0;
    int PortraitIdx = 0;
    bool IsNpc = false;

    // Drops the previous opponent's name, so a recycled entry does not show it before SetNickName
    // is called.
    void Reuse() override {
        NickName.reset();
        Level = 0;
        Rank = 0;
        Score = 0;
        PortraitIdx = 0;
        IsNpc = false;
    }
    // Each setter returns the same object, so one entry can be filled in a single chained
    // expression.
    ArenaPlayerData& SetPid(int64_t pid) { Pid = pid; return *this; }
    // Makes its own copy of the characters; the caller's buffer may go away afterwards.
    ArenaPlayerData& SetNickName(std::string_view name) { NickName = std::string(name); return *this; }
    ArenaPlayerData& SetLevel(int level) { Level = level; return *this; }
    ArenaPlayerData& SetRank(int rank) { Rank = rank; return *this; }
    ArenaPlayerData& SetJob(int job) { Job = job; return *this; }
    ArenaPlayerData& SetScore(int score) { Score = score; return *this; }
    ArenaPlayerData& SetBattlePoint(int64_t point) { BattlePoint = point; return *this; }
    ArenaPlayerData& SetIsNpc(bool npc) { IsNpc = npc; return *this; }
    ArenaPlayerData& SetPortraitIdx(int idx) { PortraitIdx = idx; return *this; }
};
