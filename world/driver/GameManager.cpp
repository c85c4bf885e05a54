// GameManager: world building, the per-frame tick loop with its catch-up bound, pause, hand-over, reconnect.
#include "world/driver/GameManager.h"

#include <cmath>
#include <random>
#include <string>

#include "core/coroutine/CoroutineManager.h"
#include "core/log/LogManager.h"
#include "core/pools/GameObjectPoolManager.h"
#include "core/pools/SkeletonTemplate.h"
#include "core/resources/DataLoadManager.h"
#include "data/tables/TableManager.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/loop/Application.h"
#include "engine/scene/SceneObject.h"
#include "net/requests/NetArenaRequests.h"
#include "records/NetSocialData.h"
#include "world/battle/GameUtil.h"
#include "world/driver/EntityWorld.h"
#include "world/driver/EntityWorldKinds.h"
#include "world/driver/GM.h"
#include "world/driver/WorldConnection.h"
#include "world/driver/WorldNotices.h"
#include "world/ecs/DelayActionManager.h"
#include "world/ecs/EcsContexts.h"
#include "world/ecs/Entities.h"
#include "world/ecs/GameEventManager.h"
#include "world/math/RandomSource.h"
#include "world/stage/StageIdleRewardView.h"
#include "world/view/SkeletonController.h"

namespace {

uint32_t DeviceSeed() {
    std::random_device device;
    return device();
}

} // namespace

/// Holds the world-locked flag for the life of the build task, however the task ends (the driver may be gone
/// by then, at the application's end).
struct GameManager::LockGuard {
    explicit LockGuard(GameManager& m) : manager(&m) { m._isLockedEntityworld = true; }
    ~LockGuard() {
        if (GameManager* m = manager.Get()) m->_isLockedEntityworld = false;
    }
    engine::Ref<GameManager> manager;
};

GameManager::GameManager() : _abilityGuid(EcsContexts::DEFAULT_ABILITY_GUID) { ApplyDef({}); }

GameManager::~GameManager() {
    if (engine::Application::HasCurrent() && TickController::Running() == _tickController.get())
        TickController::SetRunning(nullptr);
}

GameManager& GameManager::Create(GameManagerDef def) {
    const bool existed = !IsNull();
    CreateInstance();
    GameManager& manager = Instance();
    if (existed)
        engine::Log::Warning("GameManager: the driver exists already; its definition stays");
    else
        manager.ApplyDef(std::move(def));
    return manager;
}

void GameManager::ApplyDef(GameManagerDef def) {
    _def = std::move(def);
    if (_def.maxCatchUpTicks < 1) _def.maxCatchUpTicks = 1;
    _random = _def.random ? _def.random : std::make_shared<SeededRandomSource>(DeviceSeed());
    _notices = _def.notices;
    _connection = _def.connection;
    // Skeletal templates spawned for the worlds carry the world's own controller, which the entities drive by tick.
    SetSkeletonRendererMaker(
        [](engine::SceneObject& object) -> engine::SkeletonRenderer* { return object.AddComponent<SkeletonController>(); });
}

void GameManager::InstallNotices(std::shared_ptr<WorldNotices> notices) { _notices = std::move(notices); }

void GameManager::InstallConnection(std::shared_ptr<WorldConnection> connection) {
    _connection = std::move(connection);
}

void GameManager::InstallIdleRewardView(std::shared_ptr<StageIdleRewardView> view) {
    StageIdleRewardView::Install(std::move(view));
}

const std::shared_ptr<StageIdleRewardView>& GameManager::GetIdleRewardView() const {
    return StageIdleRewardView::Installed();
}

engine::IClock& GameManager::TickClock() const {
    return _def.tickClock ? *_def.tickClock : engine::Application::Current().Clock();
}
engine::IClock& GameManager::RenderClock() const {
    return _def.renderClock ? *_def.renderClock : engine::Application::Current().Clock();
}
engine::IClock& GameManager::AnimationClock() const {
    return _def.animationClock ? *_def.animationClock : engine::Application::Current().Clock();
}

int64_t GameManager::NowMs() const { return static_cast<int64_t>(std::floor(TickClock().NowSeconds() * 1000.0)); }

WorldConnection& GameManager::Connection() {
    if (!_connection) _connection = std::make_shared<WorldConnection>();
    return *_connection;
}

int64_t GameManager::GetRealTimeTick() const { return _tickController ? _tickController->CalculateCurrentTick(NowMs()) : 0; }

const PathData* GameManager::FindPathData(PATH_TYPE pathType) const {
    const auto index = static_cast<int32_t>(pathType);
    if (index < 0 || index >= static_cast<int32_t>(PATH_TYPE::MAX)) return nullptr;
    return &_def.pathDatas[static_cast<size_t>(index)];
}

// ---- Building ----

engine::Routine GameManager::LoadGame(std::function<void(GameManager&)> play) {
    LockGuard lock(*this);
    const engine::Ref<GameManager> self(this);
    DataLoadManager::Instance().LoadGameData();
    // The pools are made by the first game loaded, which fills them; the world is built on the frame after they
    // are done (also when no bundle had to be opened for them), and stays locked until then.
    if (GameObjectPoolManager::IsNull()) {
        GameObjectPoolManager::CreateInstance();
        GameObjectPoolManager& pools = GameObjectPoolManager::Instance();
        co_await pools.StartRoutine(pools.CreateDynamicPool());
        if (!self) co_return;
        co_await engine::NextFrame{};
        if (!self) co_return;
    }
    DelayActionManager::Instance().Initialize();
    if (play) play(*this);
}

void GameManager::SetTickController(int64_t startMs) {
    _tickController = std::make_unique<TickController>(startMs);
    TickController::SetRunning(_tickController.get());
}

void GameManager::StartWorld(std::unique_ptr<EntityWorld> world, GAME_TYPE kind) {
    if (_world) {
        // Callers destroy the previous world first; one still here must not be dropped with live observers.
        engine::Log::Warning("GameManager: a world is started while another runs; the old one is destroyed");
        _world->Destroy();
        _world.reset();
    }
    // A new battle may be handed over again. Reset before the build, not after it: a loss reported while the world
    // is built (a member or an opponent that cannot be made) must still reach the loop driver.
    if (kind == GAME_TYPE::BATTLE) _isGameEnd = false;
    try {
        _buildingWorld = world.get();
        world->Initialize();
        world->Contexts()->SetAbilityGuidCounter(&_abilityGuid);
        world->Create();
        if (kind != GAME_TYPE::COSTUME) world->CreateActor();
        _buildingWorld = nullptr;
    } catch (const std::exception& e) {
        _buildingWorld = nullptr;
        // A half-built world is not left running: the build is undone and no world starts.
        engine::Log::Exception(e, "building a world");
        world->HandOverResults();
        world->Destroy();
        return;
    }
    // An outcome the world raised while it was built (a member or an opponent that cannot be made) is handed over
    // now, before the world runs.
    world->HandOverResults();
    _world = std::move(world);
    _gameType = kind;
    _destroyPending = false;
    SetTickController(NowMs());
    // A pause from before this world says nothing about its new clock.
    _hasPauseStart = false;
    if (kind == GAME_TYPE::BATTLE || kind == GAME_TYPE::TOWN || kind == GAME_TYPE::IDLE)
        if (WorldNotices* notices = Notices()) notices->EndLoading();
    if (kind == GAME_TYPE::BATTLE && _battleType == BATTLE_TYPE::RAID) {
        // The raid waits for the server's start, which calls Play.
        Pause();
        Connection().SendReadyRoomGame();
        return;
    }
    Play();
}

void GameManager::PlayBattleWorld(BattleDefinition definition) {
    std::unique_ptr<EntityWorld> world;
    const BATTLE_TYPE battle = definition.battleType;
    switch (battle) {
        case BATTLE_TYPE::STAGE: world = std::make_unique<EntityWorld>(std::move(definition)); break;
        case BATTLE_TYPE::INFINITE_TOWER:
            world = std::make_unique<EntityInfiniteTowerWorld>(std::move(definition));
            break;
        case BATTLE_TYPE::ARENA: world = std::make_unique<EntityArenaWorld>(std::move(definition)); break;
        case BATTLE_TYPE::RAID: world = std::make_unique<EntityRaidWorld>(std::move(definition)); break;
        case BATTLE_TYPE::BOSS: break;
    }
    if (!world) {
        // No world kind exists for a boss battle, nor for a value outside the kinds.
        engine::Log::Error("GameManager: no battle world for battle type " +
                           std::to_string(static_cast<int32_t>(battle)));
        return;
    }
    _battleType = battle;
    _battleSelection = world->Battle().selection;
    StartWorld(std::move(world), GAME_TYPE::BATTLE);
}

void GameManager::PlayIdleWorld(BattleDefinition definition) {
    StartWorld(std::make_unique<EntityIdleWorld>(std::move(definition)), GAME_TYPE::IDLE);
}
void GameManager::PlayTownWorld(TownDefinition definition) {
    StartWorld(std::make_unique<EntityTownWorld>(std::move(definition)), GAME_TYPE::TOWN);
}
void GameManager::PlayTownPreviewWorld(TownDefinition definition) {
    StartWorld(std::make_unique<EntityTownPreviewWorld>(std::move(definition)), GAME_TYPE::TOWN_PREVIEW);
}
void GameManager::PlayCostumeWorld() { StartWorld(std::make_unique<EntityCostumeWorld>(), GAME_TYPE::COSTUME); }

void GameManager::DestroyWorld() {
    if (!_world) return;
    if (_isTicking) {
        // Systems read their slots on every step of a tick: the world goes once the tick is over.
        _destroyPending = true;
        return;
    }
    DestroyWorldNow();
}

void GameManager::DestroyWorldNow() {
    _destroyPending = false;
    if (!_world) return;
    _world->Destroy();
    _world.reset();
    _gameType = GAME_TYPE::MAX;
    if (!DelayActionManager::IsNull()) DelayActionManager::Instance().Clear();
    if (!GameEventManager::IsNull()) GameEventManager::Instance().Clear();
}

// ---- Pause and play ----

void GameManager::Pause() {
    _isPlaying = false;
    _pauseStartMs = NowMs();
    _hasPauseStart = true;
}

void GameManager::Play() {
    if (_hasPauseStart && _tickController) {
        const int64_t paused = NowMs() - _pauseStartMs;
        SetTickController(_tickController->GetStartTime() + paused);
    }
    _hasPauseStart = false;
    _isPlaying = true;
}

void GameManager::OnApplicationPause(bool paused) {
    if (paused)
        Pause();
    else
        Play();
}

// ---- The frame ----

void GameManager::OnUpdate() {
    if (!_isPlaying) return;
    if (_world) {
        const bool watched = _gameType != GAME_TYPE::COSTUME && _gameType != GAME_TYPE::TOWN_PREVIEW;
        if (watched && !_isReconnecting && Connection().ConnectionState() == NetConnectionStep::Disconnected) {
            _isReconnecting = true;
            StartRoutine(ReconnectSequence());
        }
        RunTicks();
    }
#if defined(CLIENT_DEVELOPER_BUILD)
    // The letter keys of the engine carry their ASCII codes.
    if (engine::Input::GetKeyDown(static_cast<engine::KeyCode>('f'))) OnDeveloperKey();
#endif
}

void GameManager::RunTicks() {
    int32_t ran = 0;
    if (_tickController) {
        TickController& clock = *_tickController;
        const int64_t now = NowMs();
        int64_t due = clock.CalculateCurrentTick(now);
        const int64_t current = _world->GetCurrentTick();
        if (due - current > _def.maxCatchUpTicks) {
            // A stall (a suspended process, a breakpoint) is not replayed in full: the clock moves on so that
            // only the catch-up bound is left to run.
            engine::Log::Warning("GameManager: the world fell " + std::to_string(due - current) +
                                 " ticks behind; " + std::to_string(due - current - _def.maxCatchUpTicks) +
                                 " are skipped");
            clock.SkipTo(now, current + _def.maxCatchUpTicks);
            due = current + _def.maxCatchUpTicks;
        }
        _isTicking = true;
        while (_world && !_destroyPending && _world->GetCurrentTick() < due && ran < _def.maxCatchUpTicks) {
            DelayActionManager::Instance().Execute();
            _world->Update();
            ++ran;
            if (clock.CalculateCurrentTick(NowMs()) != due) break;
        }
        _isTicking = false;
        if (_destroyPending) DestroyWorldNow();
    }
    if (ran == 0 && _world && _gameType != GAME_TYPE::COSTUME)
        engine::Log::Guarded("the world's render pass", [&] { _world->Render(); });
}

void GameManager::OnDeveloperKey() {
    // Developer builds only (CLIENT_DEVELOPER_BUILD); a release build never reads the key. A check that the
    // server's battle copies parse; the results are thrown away.
    NetGetArenaTargetList::Take()->Send([](NetGetArenaTargetList& reply) {
        if (reply.playerSnapshotList.empty()) return;
        const NetPlayerSnapshotData& first = reply.playerSnapshotList.front();
        for (const std::string* text : {&first.equip_list, &first.equip_option_list, &first.active_skill_list,
                                        &first.passive_skill_list, &first.stat_list})
            (void)GameUtil::ParsePlayerParams(*text);
    });
}

// ---- Hand-over ----

void GameManager::VictoryGameWorld() { HandOver(true); }
void GameManager::DefeatGameWorld() { HandOver(false); }

void GameManager::HandOver(bool victory) {
    if (_isGameEnd) return;
    _isGameEnd = true;
    StartRoutine(HandOverSequence(victory));
}

engine::Routine GameManager::HandOverSequence(bool victory) {
    co_await engine::WaitRealSeconds(1.0f);
    if (WorldNotices* notices = Notices()) notices->BeginLoading();
    co_await engine::WaitRealSeconds(1.0f);
    WorldNotices* notices = Notices();
    switch (_battleSelection ? _battleSelection() : _battleType) {
        case BATTLE_TYPE::STAGE:
            if (notices) {
                notices->OpenLobbyUi(WorldNotices::LOBBY_TAB::STAGE);
                victory ? notices->ClearStage() : notices->FailStage();
            }
            break;
        case BATTLE_TYPE::INFINITE_TOWER:
            if (notices) {
                notices->OpenLobbyUi(WorldNotices::LOBBY_TAB::EXPLORE);
                if (victory) {
                    notices->ClearInfiniteTower();
                    notices->EndLoading();
                } else {
                    notices->FailInfiniteTower();
                }
            }
            break;
        case BATTLE_TYPE::BOSS:
            if (victory && notices) notices->EndLoading();
            break;
        case BATTLE_TYPE::ARENA:
            Connection().SendResultArena(victory);
            if (victory && notices) notices->EndLoading();
            break;
        case BATTLE_TYPE::RAID:
            Connection().SendResultRaid(victory);
            if (victory && notices) notices->EndLoading();
            break;
    }
}

// ---- Reconnect ----

engine::Routine GameManager::ReconnectSequence() {
    if (WorldNotices* notices = Notices()) notices->SetMessage(DisconnectedMessage, NoticeTitle);
    const int64_t saved = Connection().SavedRecordCount();
    bool connected = false;
    for (int32_t attempt = 0; attempt < ReconnectAttempts && !connected; ++attempt) {
        Connection().Reconnect();
        for (int32_t poll = 0; poll < ReconnectPolls; ++poll) {
            if (Connection().ConnectionState() == NetConnectionStep::ConnectedToConnector) {
                connected = true;
                break;
            }
            co_await engine::WaitRealSeconds(ReconnectPollSeconds);
        }
    }
    if (connected) {
        const int64_t current = Connection().SavedRecordCount();
        // Records made before the drop that the server never got.
        if (current < saved)
            LogManager::Instance().SendWebLog("record retry : " + std::to_string(saved) + " , " +
                                              std::to_string(current));
        if (WorldNotices* notices = Notices()) notices->SetMessage(ConnectedMessage, NoticeTitle);
    } else {
        co_await engine::WaitRealSeconds(ReconnectBackOffSeconds);
    }
    _isReconnecting = false;
}

void GameManager::OnDestroy() {
    if (_world) DestroyWorldNow();
    if (TickController::Running() == _tickController.get()) TickController::SetRunning(nullptr);
    MonoSingleton<GameManager>::OnDestroy();
}

// ---- GM ----

bool GM::IsNull() { return GameManager::IsNull(); }
EntityWorld* GM::GetWorld() { return GameManager::IsNull() ? nullptr : GameManager::Instance().GetWorld(); }
EcsContexts* GM::GetContexts() {
    EntityWorld* world = GetWorld();
    return world ? world->Contexts() : nullptr;
}
Entities* GM::GetEntities() {
    EcsContexts* contexts = GetContexts();
    return contexts ? &contexts->GetEntities() : nullptr;
}
Entity* GM::FindEntity(uint32_t guid) {
    Entities* entities = GetEntities();
    return entities ? entities->FindEntity(guid) : nullptr;
}
bool GM::IsLockedWorld() { return !GameManager::IsNull() && GameManager::Instance().IsLockedEntityworld(); }
namespace {
/// Builds a world on the task runner once the driver has loaded what a world needs.
template <class Play>
void PlayWhenLoaded(Play play) {
    CoroutineManager::Instance().Play("LoadGame", GameManager::Instance().LoadGame(std::move(play)), true);
}
} // namespace

void GM::CreateBattleWorld(BattleDefinition definition) {
    PlayWhenLoaded([definition = std::move(definition)](GameManager& driver) mutable {
        driver.PlayBattleWorld(std::move(definition));
    });
}
void GM::CreateIdleWorld(BattleDefinition definition) {
    PlayWhenLoaded([definition = std::move(definition)](GameManager& driver) mutable {
        driver.PlayIdleWorld(std::move(definition));
    });
}
void GM::CreateTownWorld(TownDefinition definition) {
    PlayWhenLoaded([definition = std::move(definition)](GameManager& driver) mutable {
        driver.PlayTownWorld(std::move(definition));
    });
}
void GM::CreateTownPreviewWorld(TownDefinition definition) {
    PlayWhenLoaded([definition = std::move(definition)](GameManager& driver) mutable {
        driver.PlayTownPreviewWorld(std::move(definition));
    });
}
void GM::CreateCostumeWorld() {
    PlayWhenLoaded([](GameManager& driver) { driver.PlayCostumeWorld(); });
}
void GM::DestroyWorld() { GameManager::Instance().DestroyWorld(); }
TableManager& GM::GetTableManager() { return TableManager::Instance(); }
GameEventManager& GM::GetGameEventManager() { return GameEventManager::Instance(); }
