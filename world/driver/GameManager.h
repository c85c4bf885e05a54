// GameManager: the world driver: builds one world at a time, ticks it 30 times a second, pauses, hands over.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "core/singleton/MonoSingleton.h"
#include "engine/routine/Routine.h"
#include "player/battle/BattleDefinition.h"
#include "world/driver/GameType.h"
#include "world/ecs/TickController.h"
#include "world/math/PathData.h"

namespace engine {
class IClock;
}
class EntityWorld;
class IRandomSource;
class StageIdleRewardView;
class WorldConnection;
class WorldNotices;

/// What the driver is made with. Empty clocks mean the Application's monotonic clock; no random source means
/// one seeded from the device at creation; no connection means the connection manager's step and nothing sent
/// (the shell installs the online facade's); no notices means nothing is shown.
struct GameManagerDef {
    /// The tick clock (whole milliseconds of it are the world's time).
    std::shared_ptr<engine::IClock> tickClock{};
    /// The wall-clock spans of the render pass.
    std::shared_ptr<engine::IClock> renderClock{};
    /// The time skeleton animations advance by.
    std::shared_ptr<engine::IClock> animationClock{};
    /// The general random source of the world rules.
    std::shared_ptr<IRandomSource> random{};
    std::shared_ptr<WorldNotices> notices{};
    std::shared_ptr<WorldConnection> connection{};
    /// One path per PATH_TYPE.
    std::array<PathData, static_cast<size_t>(PATH_TYPE::MAX)> pathDatas{};
    bool isDrawCollider = false;
    /// Ticks one frame may run to catch up; a larger backlog (a stall) is dropped down to this many.
    int32_t maxCatchUpTicks = 30;
};

/// One for the run (MonoSingleton), driven by the frame loop as a behaviour: each frame runs the ticks due
/// (the delayed actions, then one tick of every system, per tick) or, on a frame without a tick, the world's
/// interpolated render pass. The world never reads a clock of its own: every clock and the random source
/// come from here. Main thread only.
class GameManager : public MonoSingleton<GameManager> {
public:
    static constexpr std::string_view NoticeTitle = "알림";
    static constexpr std::string_view DisconnectedMessage = "서버와의 연결이 끊어졌습니다.";
    static constexpr std::string_view ConnectedMessage = "서버와 연결되었습니다.";
    static constexpr int32_t ReconnectAttempts = 10;
    static constexpr int32_t ReconnectPolls = 10;
    static constexpr float ReconnectPollSeconds = 0.5f;
    static constexpr float ReconnectBackOffSeconds = 60.0f;
    /// Whether this build has the developer key (developer builds only).
    static constexpr bool DeveloperKeyEnabled =
#if defined(CLIENT_DEVELOPER_BUILD)
        true;
#else
        false;
#endif

    GameManager();
    ~GameManager() override;

    /// The driver, made with `def` when none exists yet (an existing one keeps its definition).
    static GameManager& Create(GameManagerDef def);
    /// Installs (or with null removes) what the driver shows on the screens.
    void InstallNotices(std::shared_ptr<WorldNotices> notices);
    /// Installs (or with null goes back to the default) the driver's port to the game server.
    void InstallConnection(std::shared_ptr<WorldConnection> connection);
    /// Installs (or with null removes) the stage tab's side of the idle reward icons (the stage's port).
    void InstallIdleRewardView(std::shared_ptr<StageIdleRewardView> view);

    /// The build task: lock, preload lists, the scene pools (waiting for them the first time), the delayed
    /// actions, then `play` (which builds and starts the world), unlock. Callers destroy the previous world first.
    engine::Routine LoadGame(std::function<void(GameManager&)> play);
    /// Build and start a world of that kind from its definition, which the world keeps: a battle of the
    /// definition's kind, the idle field of its stage, the town and its preview, the costume preview.
    void PlayBattleWorld(BattleDefinition definition);
    void PlayIdleWorld(BattleDefinition definition);
    void PlayTownWorld(TownDefinition definition);
    void PlayTownPreviewWorld(TownDefinition definition);
    void PlayCostumeWorld();
    /// Destroys the world, every pending delayed action and every game event. Asked during a tick, it
    /// happens right after the tick.
    void DestroyWorld();
    /// Stops ticking; remembers when.
    void Pause();
    /// Ticks again; the clock moves on by the paused span, so nothing is replayed.
    void Play();
    /// Hands a won or lost battle over to the screens: only the first report of a battle counts.
    void VictoryGameWorld();
    void DefeatGameWorld();

    EntityWorld* GetWorld() const { return _world ? _world.get() : _buildingWorld; }
    GAME_TYPE GetGameType() const { return _gameType; }
    TickController* GetTickController() const { return _tickController.get(); }
    /// The tick due now (0 without a clock).
    int64_t GetRealTimeTick() const;
    /// The path of a kind, or nullptr for a kind out of range.
    const PathData* FindPathData(PATH_TYPE pathType) const;
    bool IsLockedEntityworld() const { return _isLockedEntityworld; }
    bool IsDrawCollider() const { return _def.isDrawCollider; }
    bool IsPlaying() const { return _isPlaying; }
    bool IsGameEnd() const { return _isGameEnd; }
    bool IsReconnecting() const { return _isReconnecting; }

    /// The world rules' random source, render clock and animation clock.
    IRandomSource& GetRandom() const { return *_random; }
    /// What the world shows on the screens; null when nothing is installed.
    WorldNotices* GetNotices() const { return _notices.get(); }
    /// The stage tab's side of the idle reward icons; null when nothing is installed.
    const std::shared_ptr<StageIdleRewardView>& GetIdleRewardView() const;
    engine::IClock& RenderClock() const;
    engine::IClock& AnimationClock() const;
    /// The run-long counter of ability guids the worlds share.
    uint32_t* AbilityGuidCounter() { return &_abilityGuid; }

protected:
    void OnUpdate() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    struct LockGuard;
    void ApplyDef(GameManagerDef def);
    engine::IClock& TickClock() const;
    int64_t NowMs() const;
    WorldConnection& Connection();
    void StartWorld(std::unique_ptr<EntityWorld> world, GAME_TYPE kind);
    void SetTickController(int64_t startMs);
    void DestroyWorldNow();
    void RunTicks();
    void HandOver(bool victory);
    engine::Routine HandOverSequence(bool victory);
    engine::Routine ReconnectSequence();
    void OnDeveloperKey();
    WorldNotices* Notices() const { return _notices.get(); }

    GameManagerDef _def;
    std::shared_ptr<IRandomSource> _random;
    std::shared_ptr<WorldNotices> _notices;
    std::shared_ptr<WorldConnection> _connection;
    std::unique_ptr<EntityWorld> _world;
    /// The world while StartWorld builds it: the screens look up the actors its creation announces (their HUDs
    /// follow the actors' objects) through GetWorld.
    EntityWorld* _buildingWorld = nullptr;
    GAME_TYPE _gameType = GAME_TYPE::MAX;
    /// The kind of the latest battle world, and the choice its hand-over follows (its definition's).
    BATTLE_TYPE _battleType = BATTLE_TYPE::STAGE;
    std::function<BATTLE_TYPE()> _battleSelection;
    std::unique_ptr<TickController> _tickController;
    bool _isLockedEntityworld = false;
    bool _isGameEnd = false;
    bool _isPlaying = false;
    bool _hasPauseStart = false;
    int64_t _pauseStartMs = 0;
    bool _isReconnecting = false;
    bool _isTicking = false;
    bool _destroyPending = false;
    uint32_t _abilityGuid;
};
