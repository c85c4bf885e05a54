// StageMonsterSystem: the monster spawners of a battle or idle world (slot StageMonster): scenario waves, timed rush
// waves (stage and tower floor) and the endless idle field.
#pragma once

#include <cstdint>
#include <vector>

#include "world/ecs/ReactiveSystem.h"

class ActorDeathEvent;
struct MonsterParam;
class TransformComponent;

/// Triggered by Client (the first entity of its list is the client). Keeps the monsters it spawned that are still
/// alive; a monster stops counting at its death event, before its corpse is removed. Summons are never counted.
class StageMonsterSystem : public ReactiveSystem {
public:
    static constexpr EntitySystemIds SystemId = EntitySystemIds::StageMonster;
    EntitySystemIds GetSystemId() const override { return SystemId; }

    /// The base initialisation, then it listens for deaths.
    void Initialize(EcsContexts& contexts) override;
    /// Stops listening; the lists are emptied.
    void Clear() override;
    /// The base step, then the spawner's state step.
    void ExecuteOnce() override;

    /// The monsters still alive that this spawner made, in spawn order (guids).
    const std::vector<uint32_t>& GetMonsters() const { return _monsters; }

protected:
    virtual void UpdateState() = 0;
    /// Forgets the first monster of that guid.
    void OnDeathMonster(ActorDeathEvent& ev);
    /// The client's transform, or nullptr before the client arrives.
    TransformComponent* GetClientTransform() const;
    /// The client's x (0 without a client).
    int32_t ClientX() const;
    /// A monster of the spawn list at (position, 0), counted as alive; nullptr (logged) when it cannot be built.
    Entity* CreateMonster(int32_t id, int32_t level, int32_t position);
    Entity* CreateBoss(int32_t id, int32_t level, int32_t position) { return CreateMonster(id, level, position); }
    /// Declares the battle won.
    void SetGameClear();
    void NotifyBattleProgressEvent(int32_t current, int32_t max, bool isBoss);

    std::vector<uint32_t> _monsters;
};

/// The states of the rush and scenario spawners.
enum class STAGE_SPAWN_STATE_TYPE : int32_t { START = 0, MONSTER = 1, WAIT = 2, BOSS = 3, CLEAR = 4 };

/// Waves one after another: each spawns at once and the next comes when it is dead, then the boss, then the clear.
class StageMonsterScenarioSystem : public StageMonsterSystem {
public:
    struct SpawnInfo {
        int32_t MonsterIdx = 0;
        int32_t MonsterLevel = 0;
        int32_t ScenarioOrder = 0;
        int32_t SpawnDistance = 0;
    };

    void Initialize(EcsContexts& contexts) override;
    void Clear() override;
    /// The index of the last wave spawned (-1 before the first).
    int32_t GetCurrentOrder() const { return _currentScenarioOrder - 1; }
    STAGE_SPAWN_STATE_TYPE GetState() const { return _currentState; }
    void ClearBossInfo() { _bossInfo = {}; }

protected:
    void UpdateState() override;

private:
    void ChangeState(STAGE_SPAWN_STATE_TYPE state);

    std::vector<SpawnInfo> _spawnInfos;
    SpawnInfo _bossInfo;
    int32_t _currentScenarioOrder = 0;
    std::vector<int32_t> _scenarios;
    STAGE_SPAWN_STATE_TYPE _currentState = STAGE_SPAWN_STATE_TYPE::START;
};

/// Waves on a timer, held back while the live limit is reached, until the clear count is spawned; then the boss
/// and the clear. Event monsters arrive after a number of fighting ticks.
class StageMonsterRushSystem : public StageMonsterSystem {
public:
    struct SpawnInfo {
        int32_t MonsterIdx = 0;
        int32_t MonsterLevel = 0;
        int32_t Order = 0;
        int32_t SpawnDistance = 0;
    };
    struct EventSpawnInfo {
        int32_t MonsterIdx = 0;
        int32_t MonsterLevel = 0;
        int32_t EventTick = 0;
        int32_t SpawnDistance = 0;
    };

    void Initialize(EcsContexts& contexts) override;
    void Clear() override;
    STAGE_SPAWN_STATE_TYPE GetState() const { return _currentState; }
    int32_t GetCurrentMonsterCount() const { return _currentMonsterCount; }
    /// The distinct wave numbers in the order they are fought.
    const std::vector<int32_t>& GetScenarios() const { return _scenarios; }
    void ClearBossInfo() { _bossInfo = {}; }

protected:
    /// Fills the lists from the row of the current stage.
    virtual void InitializeTable();
    /// Fills the lists from a stage-like row; the wave order is ascending when `sortWaves`.
    template <class Row>
    void ReadRow(const Row& row, bool sortWaves, int32_t battleType);
    void UpdateState() override;

private:
    void ChangeState(STAGE_SPAWN_STATE_TYPE state);

    std::vector<SpawnInfo> _spawnInfos;
    std::vector<EventSpawnInfo> _eventInfos;
    SpawnInfo _bossInfo;
    int32_t _limitMonsterCount = 0;
    int32_t _clearMonsterCount = 0;
    int32_t _currentMonsterCount = 0;
    int32_t _currentCooldownTick = 0;
    int32_t _waveCooldownTick = 0;
    int32_t _currentScenarioOrder = 0;
    int32_t _eventTick = 0;
    std::vector<int32_t> _scenarios;
    STAGE_SPAWN_STATE_TYPE _currentState = STAGE_SPAWN_STATE_TYPE::START;
};

/// The tower floor's rush: waves in the order they first appear in the floor's list.
class InfiniteTowerMonsterRushSystem : public StageMonsterRushSystem {
protected:
    void InitializeTable() override;
};

/// The endless idle field: one to three monsters of the idle stage row at a time, the next group once the last
/// one is dead. Inactive when the stage row has no idle stage (idle_stage_idx 0).
class StageMonsterIdleSystem : public StageMonsterSystem {
public:
    /// START 0, MONSTER 1, WAIT 2; MAX 3 = inactive.
    enum class STATE_TYPE : int32_t { START = 0, MONSTER = 1, WAIT = 2, MAX = 3 };
    struct SpawnInfo {
        int32_t MonsterIdx = 0;
        int32_t MonsterLevel = 0;
    };

    /// The most monsters one group brings.
    static constexpr int32_t MostInGroup = 3;

    void Initialize(EcsContexts& contexts) override;
    void Clear() override;
    STATE_TYPE GetState() const { return _currentState; }

protected:
    void UpdateState() override;

private:
    void SpawnGroup();

    std::vector<SpawnInfo> _spawnInfos;
    STATE_TYPE _currentState = STATE_TYPE::START;
};
