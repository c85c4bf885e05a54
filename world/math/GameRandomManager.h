// GameRandomManager: the game's own linear congruential generator and the destiny-table lookup.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "core/singleton/MonoSingleton.h"

/// The generator: state = state x 1103515245 + 12345 (64-bit, wrapping), output = (state / 65536) mod 32768.
class GameRandom {
public:
    explicit GameRandom(int64_t state = 0) : _state(state) {}
    /// Advances and returns the 15-bit output (0 .. 32767).
    uint32_t Next();
    int64_t State() const { return _state; }

private:
    int64_t _state;
};

/// The player a destiny value is drawn for: its id and the count of the records it has saved.
struct DestinyPlayer {
    int64_t pid = 0;
    int64_t saveCount = 0;
};

/// What the manager is made with.
struct GameRandomManagerDef {
    /// The generator's first state; none: the seconds (0 .. 59) of the device's UTC time.
    std::optional<int64_t> seed;
    /// The player the destiny table answers for, asked at each lookup (the shell reads it from the player's store);
    /// none, or no answer, is a player whose data does not exist yet.
    std::function<std::optional<DestinyPlayer>()> player;
};

/// One for the run (MonoSingleton); main thread only. Made with a definition at start-up (Create).
class GameRandomManager : public MonoSingleton<GameRandomManager> {
public:
    /// The manager, made with `def` when none exists yet.
    static GameRandomManager& Create(const GameRandomManagerDef& def);

    /// min + (output mod count); min + output when count is 0.
    int32_t GetRandom(int32_t min, int32_t count);
    uint32_t GetRandom() { return _random.Next(); }
    /// The destiny row's value for the player's next action: index ((pid mod 10000 + save count + 1 + offset)
    /// mod 10000) + 1, formed in 64 bits and never negative, so the index is always 1 .. 10000. Throws
    /// TableKeyNotFound when the table lacks that row, std::logic_error before the player's data exists (the
    /// definition's player answers none).
    int32_t GetDestinyRandom(int32_t offset) const;
    /// The destiny index alone (1 .. 10000) for a player id, save count and offset.
    static int32_t DestinyIndex(int64_t pid, int64_t saveCount, int32_t offset);
    int64_t GetState() const { return _random.State(); }

protected:
    void OnCreate() override;
    bool WantsFrameCalls() const override { return false; }

private:
    GameRandom _random;
    std::function<std::optional<DestinyPlayer>()> _player;
};
