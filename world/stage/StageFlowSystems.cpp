// The stage flow: the battle's end, the time limit and the four monster spawners.
#include <algorithm>
#include <string>
#include <vector>

#include "data/tables/StageTables.h"
#include "data/tables/TableManager.h"
#include "engine/base/Log.h"
#include "player/battle/BattleDefinition.h"
#include "world/battle/GameUtil.h"
#include "world/battle/MonsterContext.h"
#include "world/battle/StageResultSystem.h"
#include "world/ecs/DelayActionManager.h"
#include "world/ecs/EcsContexts.h"
#include "world/ecs/Entity.h"
#include "world/ecs/GameEventManager.h"
#include "world/ecs/StateComponent.h"
#include "world/ecs/Systems.h"
#include "world/ecs/TickController.h"
#include "world/entity/TransformComponent.h"
#include "world/events/BattleEvents.h"
#include "world/events/UiWorldEvents.h"
#include "world/math/RandomSource.h"
#include "world/stage/FightStock.h"
#include "world/stage/StageMonsterSystem.h"
#include "world/stage/StageTimeLimitSystem.h"

// ---- Time limit ----

void StageTimeLimitSystem::ExecuteOnce() {
    // A won battle keeps its winners standing: the clock has nothing more to decide.
    if (GetContexts().GetSystems().HasSystem<StageClearSystem>()) return;
    // The count drops before it is tested, so the value reported is what remains after this tick:
    // from 2 * BaseFPS + 1 it falls to 2 * BaseFPS and the event says 2 seconds.
    --_deltaTick;
    // Zero still passes, so the display gets a last 0. Later calls stop here as the count keeps
    // falling, which makes the failure below a one-time step.
    if (_deltaTick < 0) return;
    if (_deltaTick % TickController::BaseFPS == 0)
        GameEventManager::Instance()
            .GetGameEvent<UiRemainTimeEvent>()
            .SetRemainSecond(_deltaTick / TickController::BaseFPS)
            .Notify();
    // The failure is queued with a delay of 1 instead of created inside this tick. The queued
    // action holds a plain pointer to this system, so Clear has to withdraw it.
    if (_deltaTick == 0) DelayActionManager::Instance().AddDelayAction<&StageTimeLimitSystem::CreateFail>(this, 1);
}

void StageTimeLimitSystem::CreateFail() {
    // Runs from the delay queue, after the tick that asked for it, so the system checks that it is
    // still initialized before it reaches for its contexts.
    if (IsInitialized()) GetContexts().GetSystems().CreateSystem<StageFailSystem>();
}

// Withdraws a failure still waiting in the queue. The key is built from the same method and the
// same object as the one queued by ExecuteOnce; if one changes, the other must follow.
void StageTimeLimitSystem::Clear() {
    // At shut-down the manager may already be gone; asking for it then would make a new one mid-teardown.
    if (!DelayActionManager::IsNull())
        DelayActionManager::Instance().RemoveDelayAction(DelayActionKey::Of<&StageTimeLimitSystem::CreateFail>(this));
    ReactiveSystem::Clear();
}

// ---- Spawner base ----

void StageMonsterSystem::Initialize(EcsContexts& contexts) {
    ReactiveSystem::Initialize(contexts);
    // Deaths are how the list of live monsters shrinks during a battle. The spawners' waiting
    // states test that list, so without this observer a wave would never count as beaten.
    GameEventManager::Instance().AddObserver<ActorDeathEvent, &StageMonsterSystem::OnDeathMonster>(this);
}

void StageMonsterSystem::Clear() {
    // At shut-down the event manager may already be gone.
    if (!GameEventManager::IsNull())
        GameEventManager::Instance().RemoveObserver<ActorDeathEvent, &StageMonsterSystem::OnDeathMonster>(this);
    ReactiveSystem::Clear();
    _monsters.clear();
}

void StageMonsterSystem::ExecuteOnce() {
    // The base pass runs first, then the spawner's state machine takes one step, so a spawner
    // makes at most one state change per call.
    ReactiveSystem::ExecuteOnce();
    UpdateState();
}

void StageMonsterSystem::OnDeathMonster(ActorDeathEvent& ev) {
    // Every actor's death arrives here, the client's included. A guid this spawner did not record
    // is ignored, and so is a second event for the same monster.
    auto it = std::find(_monsters.begin(), _monsters.end(), ev.Guid);
    if (it != _monsters.end()) _monsters.erase(it);
}

TransformComponent* StageMonsterSystem::GetClientTransform() const {
    const auto& entities = GetEntities();
    // The first entity this system has collected is taken as the client. The result may be null,
    // so callers must test it.
    return entities.empty() ? nullptr : entities.front()->GetComponent<TransformComponent>();
}

int32_t StageMonsterSystem::ClientX() const {
    const TransformComponent* transform = GetClientTransform();
    // With no client to measure from, the spawn distances count from x = 0.
    return transform ? transform->Position().x : 0;
}

Entity* StageMonsterSystem::CreateMonster(int32_t id, int32_t level, int32_t position) {
    // A monster that cannot be made is not recorded, so a wave never waits for the death of
    // something that was not there.
    Entity* monster = GetContexts().Monster().CreateMonster(id, level, GameUtil::EmptyGuid);
    if (!monster) return nullptr;
    if (auto* transform = monster->GetComponent<TransformComponent>()) transform->SetPosition(position, 0);
    // The guid is kept rather than the pointer, so the list stays valid after the entity is gone
    // and can be matched against a death event.
    _monsters.push_back(monster->Guid());
    return monster;
}

// Creating this system is also what stops the time limit: StageTimeLimitSystem returns early once
// it exists.
void StageMonsterSystem::SetGameClear() { GetContexts().GetSystems().CreateSystem<StageClearSystem>(); }

void StageMonsterSystem::NotifyBattleProgressEvent(int32_t current, int32_t max, bool isBoss) {
    GameEventManager::Instance()
        .GetGameEvent<UiBattleProgressEvent>()
        .SetCurrent(current)
        .SetMax(max)
        .SetIsBoss(isBoss)
        .Notify();
}

namespace {

void RaiseBattleInfo(BATTLE_TYPE type, bool isBoss, int32_t limitTimeRatio) {
    GameEventManager::Instance()
        .GetGameEvent<UiSetBattleInfoEvent>()
        .SetBattleType(type)
        .SetIsBoss(isBoss)
        .SetTime(TickController::SecondRatioToSecond(limitTimeRatio))
        .Notify();
}

void AddWave(std::vector<int32_t>& waves, int32_t wave) {
    // Keeps each wave number once, in first-met order: adding 2, 1, 2, 3 in turn leaves 2, 1, 3.
    if (std::find(waves.begin(), waves.end(), wave) == waves.end()) waves.push_back(wave);
}

/// Sizes the world for the client against `foes` (actor rows) all at once; calls for other line-ups of the same
/// world keep the larger stock of each kind.
void ReserveAgainst(EcsContexts& contexts, std::vector<int32_t> foes) {
    // Without a battle definition, actor row 0 stands in for the client and the foes are still
    // counted.
    const BattleDefinition* battle = contexts.GetDefinition<BattleDefinition>();
    ReserveFightStock(contexts, FightLineUp{{battle ? battle->client.actorId : 0}, std::move(foes)});
}

/// The distinct monster rows of `infos`, in first-met order.
template <class Info>
std::vector<int32_t> DistinctMonsters(const std::vector<Info>& infos) {
    // Works on any spawn record with a MonsterIdx: rows 101, 102, 101 give 101, 102. Levels and
    // distances play no part.
    std::vector<int32_t> out;
    for (const Info& info : infos)
        if (std::find(out.begin(), out.end(), info.MonsterIdx) == out.end()) out.push_back(info.MonsterIdx);
    return out;
}

/// The battle's stage row, or nullptr (logged).
const StageTable::StageData* CurrentStage(const EcsContexts& contexts) {
    const BattleDefinition* battle = contexts.GetDefinition<BattleDefinition>();
    const StageTable::StageData* row = battle ? battle->stage : nullptr;
    // Both a missing definition and a definition without a stage end here; the log shows index 0
    // for the first. Callers must handle the null.
    if (!row) engine::Log::Error("stage spawner: no stage row " + std::to_string(battle ? battle->index : 0));
    return row;
}

} // namespace

// ---- Scenario spawner ----

void StageMonsterScenarioSystem::Initialize(EcsContexts& contexts) {
    StageMonsterSystem::Initialize(contexts);
    _currentState = STAGE_SPAWN_STATE_TYPE::START;
    _currentScenarioOrder = 0;
    const StageTable::StageData* row = CurrentStage(contexts);
    if (!row) return;
    for (const MonsterParam& m : row->mosnter_list) {
        // The first parameter is the wave number and the second an extra distance from the client.
        // In a rush row's event list the first parameter is a time instead.
        _spawnInfos.push_back({m.Id, m.Level, m.ParamValue_0, m.ParamValue_1});
        AddWave(_scenarios, m.ParamValue_0);
    }
    // Id 0 means the stage has no boss, and a MonsterIdx of 0 carries that meaning through the
    // later tests. A boss has no extra distance.
    if (row->boss.Id != 0) _bossInfo = {row->boss.Id, row->boss.Level, 0, 0};
    // Waves are fought in ascending number, whatever the list order. _currentScenarioOrder is an
    // index into this sorted list, not a wave number: with waves 30, 10, 20, index 0 is wave 10.
    std::sort(_scenarios.begin(), _scenarios.end());
    // A wave fights alone (the next comes when it is dead): each wave, and the boss, against the client.
    for (int32_t wave : _scenarios) {
        // Repeated monsters stay repeated here: three of one row in a wave count as three foes
        // fighting at once.
        std::vector<int32_t> foes;
        for (const SpawnInfo& info : _spawnInfos)
            if (info.ScenarioOrder == wave) foes.push_back(info.MonsterIdx);
        ReserveAgainst(contexts, std::move(foes));
    }
    if (_bossInfo.MonsterIdx != 0) ReserveAgainst(contexts, {_bossInfo.MonsterIdx});
    RaiseBattleInfo(BATTLE_TYPE::STAGE, _bossInfo.MonsterIdx != 0, row->limit_time_ratio);
}

void StageMonsterScenarioSystem::Clear() {
    StageMonsterSystem::Clear();
    // Initialize appends to these lists without emptying them, so a spawner used again would fight
    // its old waves too if they were kept.
    _spawnInfos.clear();
    _scenarios.clear();
}

// Spawning happens on entering a state, inside ChangeState. A wave comes out on the tick that
// enters MONSTER, the next tick moves to WAIT, and the one after is the first to test for
// survivors.
void StageMonsterScenarioSystem::UpdateState() {
    switch (_currentState) {
        case STAGE_SPAWN_STATE_TYPE::START: ChangeState(STAGE_SPAWN_STATE_TYPE::MONSTER); break;
        case STAGE_SPAWN_STATE_TYPE::MONSTER: ChangeState(STAGE_SPAWN_STATE_TYPE::WAIT); break;
        case STAGE_SPAWN_STATE_TYPE::WAIT:
            if (!_monsters.empty()) break;
            // Each wave removes its own records when it spawns, so an empty list means every wave
            // has been out. With waves 1 and 2, it empties as wave 2 spawns, and the boss or the
            // clear follows once wave 2 is dead.
            if (_spawnInfos.empty())
                ChangeState(_bossInfo.MonsterIdx != 0 ? STAGE_SPAWN_STATE_TYPE::BOSS : STAGE_SPAWN_STATE_TYPE::CLEAR);
            else
                ChangeState(STAGE_SPAWN_STATE_TYPE::MONSTER);
            break;
        case STAGE_SPAWN_STATE_TYPE::BOSS:
            if (_monsters.empty()) ChangeState(STAGE_SPAWN_STATE_TYPE::CLEAR);
            break;
        case STAGE_SPAWN_STATE_TYPE::CLEAR: break;
    }
}

void StageMonsterScenarioSystem::ChangeState(STAGE_SPAWN_STATE_TYPE state) {
    // The state is stored before its entry work runs. START and WAIT have no entry work.
    _currentState = state;
    const int32_t waves = static_cast<int32_t>(_scenarios.size());
    switch (state) {
        case STAGE_SPAWN_STATE_TYPE::MONSTER: {
            // An empty wave list has nothing to spawn: the spawner waits and then clears.
            if (_currentScenarioOrder >= waves) break;
            const int32_t wave = _scenarios[static_cast<size_t>(_currentScenarioOrder)];
            // The offset grows by 100 per wave number, up to 500. With the client at 4000, wave 3
            // and a distance of 200, the monster stands at 4000 + 1000 + 200 + 300 = 5500; wave 7
            // would add 500, not 700.
            for (const SpawnInfo& info : _spawnInfos)
                if (info.ScenarioOrder == wave)
                    CreateMonster(info.MonsterIdx, info.MonsterLevel,
                                  ClientX() + 1000 + info.SpawnDistance + std::min(100 * wave, 500));
            // Sent before the index moves on, so it counts the waves already beaten: the first of
            // three waves reports 0 of 3.
            NotifyBattleProgressEvent(_currentScenarioOrder, waves, false);
            // Must follow the spawn loop, which reads these records, and must happen at all, or
            // WAIT would never find the list empty.
            std::erase_if(_spawnInfos, [wave](const SpawnInfo& info) { return info.ScenarioOrder == wave; });
            ++_currentScenarioOrder;
            break;
        }
        case STAGE_SPAWN_STATE_TYPE::BOSS:
            // The boss is placed from where the client stands now, not where the battle began.
            CreateBoss(_bossInfo.MonsterIdx, _bossInfo.MonsterLevel, ClientX() + _bossInfo.SpawnDistance + 2000);
            NotifyBattleProgressEvent(_currentScenarioOrder, waves, true);
            engine::Log::Info(std::to_string(_currentScenarioOrder) + "//" + std::to_string(waves));
            ClearBossInfo();
            break;
        case STAGE_SPAWN_STATE_TYPE::CLEAR:
            // By now the index has passed the last wave, so the progress reads full, such as 3 of
            // 3.
            NotifyBattleProgressEvent(_currentScenarioOrder, waves, false);
            SetGameClear();
            break;
        case STAGE_SPAWN_STATE_TYPE::START:
        case STAGE_SPAWN_STATE_TYPE::WAIT: break;
    }
}

// ---- Rush spawners ----

void StageMonsterRushSystem::Initialize(EcsContexts& contexts) {
    StageMonsterSystem::Initialize(contexts);
    _currentState = STAGE_SPAWN_STATE_TYPE::START;
    _currentScenarioOrder = 0;
    _scenarios.clear();
    // Comes last because it fills the wave list just emptied. The tower spawner has its own
    // version, which reads a floor row instead of a stage row.
    InitializeTable();
}

// Shared by stage and tower rows, which are read through the same field names. It fills the spawn
// lists and limits, then reserves the stock, and announces the battle last, when it is known
// whether there is a boss.
template <class Row>
void StageMonsterRushSystem::ReadRow(const Row& row, bool sortWaves, int32_t battleType) {
    for (const MonsterParam& m : row.mosnter_list) {
        _spawnInfos.push_back({m.Id, m.Level, m.ParamValue_0, m.ParamValue_1});
        AddWave(_scenarios, m.ParamValue_0);
    }
    // Event monsters are tied to a tick, not to a wave, so they are not added to the wave list.
    for (const MonsterParam& m : row.event_monster_list)
        _eventInfos.push_back({m.Id, m.Level, TickController::SecondRatioToTick(m.ParamValue_0), m.ParamValue_1});
    // The running countdown starts full, so the first wave waits as long as the later ones: at 90
    // ticks it comes on the 90th tick spent in MONSTER.
    _waveCooldownTick = _currentCooldownTick = TickController::SecondRatioToTick(row.wave_time_ratio);
    // This is the total of wave monsters to bring out before the battle can end; the next value is
    // how many may be alive before spawning pauses.
    _clearMonsterCount = row.monster_count;
    _limitMonsterCount = row.rush_limit_count;
    _currentMonsterCount = 0;
    _eventTick = 0;
    if (row.boss.Id != 0) _bossInfo = {row.boss.Id, row.boss.Level, 0, 0};
    // If the list names waves 3, 1, 2, a stage fights 1, 2, 3 and a tower floor keeps 3, 1, 2.
    if (sortWaves) std::sort(_scenarios.begin(), _scenarios.end());
    // Waves stop at the live limit, made of any of the row's monsters; event monsters and the boss may come on top
    // of it; all against the client.
    std::vector<int32_t> extra;
    for (const EventSpawnInfo& info : _eventInfos) extra.push_back(info.MonsterIdx);
    if (_bossInfo.MonsterIdx != 0) extra.push_back(_bossInfo.MonsterIdx);
    std::vector<int32_t> kinds = DistinctMonsters(_spawnInfos);
    if (kinds.empty()) kinds.push_back(0); // no waves: the extras alone
    for (int32_t kind : kinds) {
        // A negative limit is raised to 0 before the cast, which would otherwise turn it into a
        // huge size. With a limit of 10, two event monsters and a boss, each kind is reserved as
        // 13 foes.
        std::vector<int32_t> foes(kind != 0 ? static_cast<size_t>(std::max(_limitMonsterCount, 0)) : 0, kind);
        foes.insert(foes.end(), extra.begin(), extra.end());
        ReserveAgainst(GetContexts(), std::move(foes));
    }
    RaiseBattleInfo(static_cast<BATTLE_TYPE>(battleType), _bossInfo.MonsterIdx != 0, row.limit_time_ratio);
}

void StageMonsterRushSystem::InitializeTable() {
    if (const StageTable::StageData* row = CurrentStage(GetContexts()))
        ReadRow(*row, true, static_cast<int32_t>(BATTLE_TYPE::STAGE));
}

void InfiniteTowerMonsterRushSystem::InitializeTable() {
    const BattleDefinition* battle = GetContexts().GetDefinition<BattleDefinition>();
    const auto* row = battle ? battle->floor : nullptr;
    if (!row) {
        engine::Log::Error("tower spawner: no tower row " + std::to_string(battle ? battle->index : 0));
        return;
    }
    // A floor fights its waves in the order the list first names them.
    ReadRow(*row, false, static_cast<int32_t>(BATTLE_TYPE::INFINITE_TOWER));
}

void StageMonsterRushSystem::Clear() {
    StageMonsterSystem::Clear();
    // ReadRow appends to these lists, so they have to be empty before the next Initialize.
    _spawnInfos.clear();
    _eventInfos.clear();
    _scenarios.clear();
}

void StageMonsterRushSystem::UpdateState() {
    // Taken before this tick's spawns. WAIT and BOSS spawn nothing themselves and can use it;
    // MONSTER reads the list size again after spawning.
    const int32_t alive = static_cast<int32_t>(_monsters.size());
    switch (_currentState) {
        case STAGE_SPAWN_STATE_TYPE::START: _currentState = STAGE_SPAWN_STATE_TYPE::MONSTER; break;
        case STAGE_SPAWN_STATE_TYPE::MONSTER: {
            // The countdown runs only in MONSTER. It stands still in WAIT and goes on from the
            // same value afterwards.
            if (--_currentCooldownTick <= 0) {
                // An empty wave list has no wave to spawn; the countdown simply starts again.
                if (!_scenarios.empty()) {
                    const int32_t wave = _scenarios[static_cast<size_t>(_currentScenarioOrder)];
                    // The records stay in the list, since a rush repeats its waves. Only monsters
                    // that were really created count towards the total.
                    for (const SpawnInfo& info : _spawnInfos)
                        if (info.Order == wave &&
                            CreateMonster(info.MonsterIdx, info.MonsterLevel, ClientX() + info.SpawnDistance + 1000))
                            ++_currentMonsterCount;
                    // Wraps round to the first wave: with three waves the index runs 0, 1, 2, 0.
                    _currentScenarioOrder = (_currentScenarioOrder + 1) % static_cast<int32_t>(_scenarios.size());
                }
                _currentCooldownTick = _waveCooldownTick;
            }
            // This clock also stops during WAIT. It passes each value once, so the equality test
            // below releases an event monster a single time.
            ++_eventTick;
            for (const EventSpawnInfo& info : _eventInfos)
                if (info.EventTick == _eventTick)
                    CreateMonster(info.MonsterIdx, info.MonsterLevel, ClientX() + info.SpawnDistance + 1000);
            NotifyBattleProgressEvent(_currentMonsterCount, _clearMonsterCount, false);
            // Tested once the whole wave and any event monsters are out, so a wave is never cut
            // short. Event monsters take up room in the live limit but do not raise the created
            // count.
            if (static_cast<int32_t>(_monsters.size()) >= _limitMonsterCount ||
                _currentMonsterCount >= _clearMonsterCount)
                _currentState = STAGE_SPAWN_STATE_TYPE::WAIT;
            break;
        }
        case STAGE_SPAWN_STATE_TYPE::WAIT:
            // With a limit of 10 and 4 alive, 30 created out of 50 goes back to spawning. At 50
            // out of 50 it waits until nobody is left, then brings the boss or clears.
            if (alive >= _limitMonsterCount) break;
            if (_currentMonsterCount < _clearMonsterCount)
                _currentState = STAGE_SPAWN_STATE_TYPE::MONSTER;
            else if (alive == 0)
                ChangeState(_bossInfo.MonsterIdx != 0 ? STAGE_SPAWN_STATE_TYPE::BOSS : STAGE_SPAWN_STATE_TYPE::CLEAR);
            break;
        case STAGE_SPAWN_STATE_TYPE::BOSS:
            if (alive == 0) ChangeState(STAGE_SPAWN_STATE_TYPE::CLEAR);
            break;
        case STAGE_SPAWN_STATE_TYPE::CLEAR: break;
    }
}

void StageMonsterRushSystem::ChangeState(STAGE_SPAWN_STATE_TYPE state) {
    // Only BOSS and CLEAR have entry work, which is why UpdateState sets the other states
    // directly.
    _currentState = state;
    if (state == STAGE_SPAWN_STATE_TYPE::BOSS) {
        CreateBoss(_bossInfo.MonsterIdx, _bossInfo.MonsterLevel, ClientX() + _bossInfo.SpawnDistance + 2000);
        NotifyBattleProgressEvent(_currentMonsterCount, _clearMonsterCount, true);
        ClearBossInfo();
    } else if (state == STAGE_SPAWN_STATE_TYPE::CLEAR) {
        NotifyBattleProgressEvent(_currentMonsterCount, _clearMonsterCount, false);
        SetGameClear();
    }
}

// ---- Idle spawner ----

void StageMonsterIdleSystem::Initialize(EcsContexts& contexts) {
    StageMonsterSystem::Initialize(contexts);
    _currentState = STATE_TYPE::START;
    const StageTable::StageData* row = CurrentStage(contexts);
    // An idle index of 0 means the stage has no idle field. That is not logged as an error; the
    // spawner rests in MAX, where UpdateState does nothing.
    if (!row || row->idle_stage_idx == 0) {
        _currentState = STATE_TYPE::MAX;
        return;
    }
    const auto* idle = TableManager::Instance().IdleStageTableData()->TryFindData(row->idle_stage_idx);
    if (!idle) {
        engine::Log::Error("idle spawner: no idle stage row " + std::to_string(row->idle_stage_idx));
        _currentState = STATE_TYPE::MAX;
        return;
    }
    for (const MonsterParam& m : idle->mosnter_list) _spawnInfos.push_back({m.Id, m.Level});
    // Nothing to draw from: the field stays empty rather than indexing an empty list.
    if (_spawnInfos.empty()) {
        _currentState = STATE_TYPE::MAX;
        return;
    }
    // One group at a time, of any of the field's monsters, against the client.
    for (int32_t kind : DistinctMonsters(_spawnInfos))
        ReserveAgainst(contexts, std::vector<int32_t>(static_cast<size_t>(MostInGroup), kind));
}

void StageMonsterIdleSystem::Clear() {
    StageMonsterSystem::Clear();
    _spawnInfos.clear();
}

void StageMonsterIdleSystem::UpdateState() {
    switch (_currentState) {
        case STATE_TYPE::START:
            _currentState = STATE_TYPE::MONSTER;
            SpawnGroup();
            break;
        // One tick passes before the new group is tested for survivors.
        case STATE_TYPE::MONSTER: _currentState = STATE_TYPE::WAIT; break;
        case STATE_TYPE::WAIT:
            // This cycle has no end: a beaten group is replaced at once, and the idle spawner
            // never declares the stage cleared.
            if (_monsters.empty()) {
                _currentState = STATE_TYPE::MONSTER;
                SpawnGroup();
            }
            break;
        case STATE_TYPE::MAX: break;
    }
}

void StageMonsterIdleSystem::SpawnGroup() {
    IRandomSource& random = GetContexts().Services().Random();
    // The upper bound is exclusive, hence the + 1: if MostInGroup were 3, Range(1, 4) would give
    // 1, 2 or 3.
    const int32_t count = random.Range(1, MostInGroup + 1);
    for (int32_t i = 0; i < count; ++i) {
        // Each monster is drawn independently, so a group may hold the same one several times. The
        // list cannot be empty here, because Initialize parks the spawner in MAX in that case.
        const SpawnInfo& info =
            _spawnInfos[static_cast<size_t>(random.Range(0, static_cast<int32_t>(_spawnInfos.size())))];
        // Members stand 1000 apart, the first 2000 ahead of the client, then 3000, then 4000.
        CreateMonster(info.MonsterIdx, info.MonsterLevel, ClientX() + 2000 + 1000 * i);
    }
}
