// GameRandomManager: the LCG step and the destiny index.
#include "world/math/GameRandomManager.h"

#include <stdexcept>

#include "core/time/DeviceClock.h"
#include "data/tables/EquipmentTables.h"
#include "data/tables/TableManager.h"

// Keeps one shared generator state that each draw advances, and separately turns a player's id and
// save count into a row of the destiny table. Create fixes the seed and the player source when the
// manager is first made, and GetRandom then consumes the state. GetDestinyRandom leaves the state
// alone, so the same player data and offset give the same row. From state 1 the next state is
// 1103527590, and the output is 16838.
uint32_t GameRandom::Next() {
    const uint64_t next = static_cast<uint64_t>(_state) * 1103515245ull + 12345ull;
    _state = static_cast<int64_t>(next);
    // Division of the signed state, rounded toward zero, then the low 15 bits as a non-negative value.
    const int64_t shifted = _state / 65536;
    return static_cast<uint32_t>(static_cast<uint64_t>(shifted) & 0x7FFFu);
}

// A definition counts only for the call that makes the manager; later calls return it with its
// state and player source unchanged. A seed of 0 still counts, since presence is tested and not
// the value.
GameRandomManager& GameRandomManager::Create(const GameRandomManagerDef& def) {
    // Must be read before CreateInstance, after which an instance exists in either case.
    const bool existed = !IsNull();
    CreateInstance();
    GameRandomManager& manager = Instance();
    if (!existed && def.seed) manager._random = GameRandom(*def.seed);
    if (!existed) manager._player = def.player;
    return manager;
}

void GameRandomManager::OnCreate() {
    MonoSingleton<GameRandomManager>::OnCreate();
    // The double remainder keeps the state in 0 .. 59 for a clock before 1970 too: -5 gives 55.
    const int64_t seconds = DeviceClock::Get().UtcMicros() / 1000000;
    _random = GameRandom(((seconds % 60) + 60) % 60);
}

int32_t GameRandomManager::GetRandom(int32_t min, int32_t count) {
    // Drawn before count is looked at, so a count of 0 advances the state as well.
    const uint32_t r = _random.Next();
    if (count == 0) return min + static_cast<int32_t>(r);
    // Outputs end at 32767, so a larger count never reaches its upper end.
    return min + static_cast<int32_t>(static_cast<int64_t>(r) % count);
}

int32_t GameRandomManager::DestinyIndex(int64_t pid, int64_t saveCount, int32_t offset) {
    const int64_t p = pid % 10000;
    const int64_t c = static_cast<int32_t>(saveCount);
    const int64_t sum = p + c + 1 + offset;
    // A sum of 10000 wraps to index 1, and a sum of -4 becomes 9996 and then index 9997.
    return static_cast<int32_t>(((sum % 10000) + 10000) % 10000) + 1;
}

int32_t GameRandomManager::GetDestinyRandom(int32_t offset) const {
    // Calling an empty std::function would throw bad_function_call; this turns it into the same
    // case as a player without data.
    const std::optional<DestinyPlayer> player = _player ? _player() : std::nullopt;
    if (!player) throw std::logic_error("GetDestinyRandom: no player data yet");
    const int32_t index = DestinyIndex(player->pid, player->saveCount, offset);
    return TableManager::Instance().RatioDestinyTableData()->FindData(index).value;
}
