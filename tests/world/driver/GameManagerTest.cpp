// The world driver on the test clock: ticks due per frame, the catch-up bound, pause, hand-over, reconnect.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "core/log/LogManager.h"
#include "core/pools/GameObjectPoolManager.h"
#include "engine/web/WebRequest.h"
#include "player/UserManager.h"
#include "player/battle/BattleDefinitionBuilder.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ReportServer.h"
#include "tests/support/WorldTestSupport.h"
#include "world/driver/EntityWorld.h"
#include "world/driver/GM.h"
#include "world/driver/GameManager.h"
#include "world/driver/WorldConnection.h"
#include "world/driver/WorldNotices.h"
#include "world/ecs/DelayActionManager.h"
#include "world/ecs/GameEventManager.h"
#include "world/events/BattleEvents.h"
#include "world/math/RandomSource.h"
#include "core/audio/SoundManager.h"
#include "core/coroutine/CoroutineManager.h"
#include "core/resources/DataLoadManager.h"
#include "net/NetManager.h"
#include "net/requests/NetRequestWatch.h"
#include "tests/support/Managers.h"

namespace {

/// Writes every call into a list ("message <text>", "begin", "end", "lobby <tab>", "clear stage", ...).
class RecordingNotices final : public WorldNotices {
public:
    // Calls are kept in the order they came in, and tests compare the whole list, so an extra or
    // swapped call fails as well as a missing one.
    std::vector<std::string> calls;
    void SetMessage(std::string_view message, std::string_view title) override {
        calls.push_back("message " + std::string(message) + " / " + std::string(title));
    }
    void BeginLoading() override { calls.push_back("begin"); }
    void EndLoading() override { calls.push_back("end"); }
    // The tab is written as its enum number, which is why the expected lists contain "lobby 1" and
    // "lobby 2". Renumbering LOBBY_TAB changes those texts.
    void OpenLobbyUi(LOBBY_TAB tab) override { calls.push_back("lobby " + std::to_string(static_cast<int>(tab))); }
    void ClearStage() override { calls.push_back("clear stage"); }
    void FailStage() override { calls.push_back("fail stage"); }
    void ClearInfiniteTower() override { calls.push_back("clear tower"); }
    void FailInfiniteTower() override { calls.push_back("fail tower"); }
};

/// A connection whose state the test sets; counts reconnect attempts and state reads.
class ScriptedConnection final : public WorldConnection {
public:
    // Starts connected, so a test that is not about reconnecting never sets off a sequence whose
    // messages would end up in its notices.
    NetConnectionStep state = NetConnectionStep::ConnectedToConnector;
    mutable int reads = 0;
    int attempts = 0;
    /// After this many attempts the connection comes back (0: never).
    int connectAfter = 0;
    NetConnectionStep ConnectionState() const override {
        ++reads;
        return state;
    }
    // The state flips inside the call that reaches the limit: with connectAfter = 3 the first two
    // calls leave it alone and the third connects. The driver learns of it when it next reads the
    // state, not from this call.
    void Reconnect() override {
        ++attempts;
        if (connectAfter > 0 && attempts >= connectAfter) state = NetConnectionStep::ConnectedToConnector;
    }
    /// The player store's record count, as the online facade's connection reads it.
    int64_t SavedRecordCount() const override {
        // The store may not exist yet, or may exist before its player data is loaded; both count
        // as no records.
        if (UserManager::IsNull()) return 0;
        const UserManager& store = UserManager::Instance();
        return store.PlayerData ? store.LastRecordCount() : 0;
    }
};

/// A monotonic clock that the test moves, optionally by a step at every read (time passing while ticking).
class SteppedClock final : public engine::IClock {
public:
    // A read returns the time from before its own step. With seconds at 0.5 and a step of 0.040,
    // three reads give 0.500, 0.540 and 0.580. The time is mutable because reading is const in the
    // interface but moves this clock.
    double NowSeconds() const override {
        const double now = seconds;
        seconds += stepPerRead;
        return now;
    }
    mutable double seconds = 0;
    // At 0 the clock stands still between the test's own changes.
    double stepPerRead = 0;
};

// Two objects with similar names meet in these tests. The inherited driver moves the test clock
// and runs frames; driver_ is the GameManager made by Driver(), which those frames then drive.
class GameManagerTest : public world_test::WorldTablesTest {
protected:
    void SetUp() override {
        WorldTablesTest::SetUp();
        // What the driver and its worlds find besides the driver itself, which each case makes with its own parts.
        test_support::MakeManagers<LogManager, CoroutineManager, NetManager, NetRequestWatch, DataLoadManager,
                                   SoundManager, GameEventManager, DelayActionManager, GameObjectPoolManager,
                                   UserManager>();
    }
    // A part is filled in only where the test left it empty, so a test can pass its own clock or
    // bound and still have its calls recorded. The fixed seed makes random choices the same in
    // each run. Call it before anything that uses GameManager::Instance().
    GameManager& Driver(GameManagerDef def = {}) {
        if (!def.notices) def.notices = notices;
        if (!def.connection) def.connection = connection;
        if (!def.random) def.random = std::make_shared<SeededRandomSource>(1);
        return GameManager::Create(std::move(def));
    }
    // Needs a running world; a test that may have none checks GetWorld() first.
    int32_t Tick() const { return GameManager::Instance().GetWorld()->GetCurrentTick(); }

    // Shared with the driver, so the test can read the calls and change the connection's state
    // while the driver is using them.
    std::shared_ptr<RecordingNotices> notices = std::make_shared<RecordingNotices>();
    std::shared_ptr<ScriptedConnection> connection = std::make_shared<ScriptedConnection>();
};

// The ticks due are the elapsed milliseconds * 30 / 1000 with the fraction dropped, counted from
// the world's start and not from the last frame. 20 ms give 0.6, so none; 40 ms give 1.2, so one;
// 101 ms give 3.03, so three; 601 ms give 18.03, so eighteen. Because the remainder stays in the
// total, short frames lose no time.
TEST_F(GameManagerTest, ATickFallsDueAt34MsAndFramesInBetweenRunNone) {
    GameManager& driver_ = Driver();
    driver_.PlayTownWorld(BattleDefinitionBuilder::Town(UserManager::Instance()));
    ASSERT_NE(driver_.GetWorld(), nullptr);
    EXPECT_TRUE(driver_.IsPlaying());
    driver.Frame(0.020);
    EXPECT_EQ(Tick(), 0);
    driver.Frame(0.020);
    EXPECT_EQ(Tick(), 1) << "40 ms";
    driver.Frame(0.061);
    EXPECT_EQ(Tick(), 3) << "101 ms: ticks 2 and 3 in one frame";
    driver.Frame(0.5);
    EXPECT_EQ(Tick(), 18) << "a frame 500 ms late runs 15 ticks";
}

TEST_F(GameManagerTest, TickingStopsForTheFrameOnceTheDueTickMovesWhileTicking) {
    auto clock = std::make_shared<SteppedClock>();
    GameManager& driver_ = Driver({.tickClock = clock});
    driver_.PlayTownWorld(BattleDefinitionBuilder::Town(UserManager::Instance()));
    // Half a second is 15 ticks of backlog, which is below the catch-up bound, so the bound cannot
    // be what stops the frame. The time is added after the world is made, since its clock starts
    // then.
    clock->seconds += 0.5;
    // A step of 40 ms is longer than the 33.3 ms of a tick, so after one tick the due tick has
    // already moved on, and the driver leaves the loop. Without this rule, ticks slower than real
    // time would keep a single frame busy without end.
    clock->stepPerRead = 0.040;
    driver.Frame();
    EXPECT_EQ(Tick(), 1) << "the rest of the backlog is left to later frames";
    clock->stepPerRead = 0;
    driver.Frame();
    EXPECT_GT(Tick(), 1);
}

TEST_F(GameManagerTest, ALongStallIsNotReplayedBeyondTheCatchUpBound) {
    LogCapture log;
    GameManager& driver_ = Driver();
    driver_.PlayTownWorld(BattleDefinitionBuilder::Town(UserManager::Instance()));
    // 10 s are 300 ticks. The default bound lets 30 run in one frame and drops the other 270.
    driver.Frame(10.0);
    EXPECT_EQ(Tick(), 30);
    EXPECT_TRUE(log.Contains("300 ticks behind; 270 are skipped"));
    // A sixtieth of a second is half a tick, so nothing new is due. If the dropped ticks were only
    // postponed, this frame would run another 30.
    driver.Frame(1.0 / 60.0);
    EXPECT_EQ(Tick(), 30) << "the dropped ticks do not come back";
    driver.Frame(0.1);
    // 10.117 s since the start are 303 whole ticks; less the 270 dropped, that is 33. The half
    // tick from the frame before is still counted.
    EXPECT_EQ(Tick(), 33);
}

TEST_F(GameManagerTest, PausingReplaysNothingAndOnlyTheLastPauseCounts) {
    // The bound is raised far above the 300 ticks of a 10 s pause. With the default of 30, a
    // replayed pause would be cut short and reported as a stall, which would blur what is tested
    // here.
    GameManager& driver_ = Driver({.maxCatchUpTicks = 1000});
    driver_.PlayTownWorld(BattleDefinitionBuilder::Town(UserManager::Instance()));
    driver.Frame(0.1);
    ASSERT_EQ(Tick(), 3);
    driver_.Pause();
    driver.Frame(10.0);
    EXPECT_EQ(Tick(), 3) << "no tick while paused";
    driver_.Play();
    // Without the pause, 0.117 s have passed, which is 3.5 ticks, so the count stays at 3.
    driver.Frame(1.0 / 60.0);
    EXPECT_EQ(Tick(), 3) << "the 10 s paused are not caught up";

    driver_.Pause();
    driver.Frame(5.0);
    driver_.Pause(); // overwrites the pause start
    driver.Frame(5.0);
    driver_.Play();
    // Play takes off only the time since the latest Pause, here the last 5 s. That leaves 5.117 s
    // of play, 153.5 ticks, so 153. The frame of zero length just lets the driver run what is due.
    driver.Frame(0.0);
    EXPECT_EQ(Tick(), 153) << "the 5 s before the second pause are played";
}

TEST_F(GameManagerTest, APauseFromBeforeAWorldDoesNotHoldItsNewClockBack) {
    GameManager& driver_ = Driver();
    // There is no world yet, so this pause has nothing to hold. Making a world has to clear it:
    // otherwise the new world would start paused, or its clock would be shifted by the 5 s from
    // before it existed.
    driver_.Pause();
    driver.Frame(5.0);
    driver_.PlayTownWorld(BattleDefinitionBuilder::Town(UserManager::Instance()));
    EXPECT_TRUE(driver_.IsPlaying());
    driver.Frame(0.1);
    EXPECT_EQ(Tick(), 3);
}

TEST_F(GameManagerTest, ARaidWorldStartsPausedUntilTheServerStartsIt) {
    Store(0, BATTLE_TYPE::RAID);
    GameManager& driver_ = Driver();
    driver_.PlayBattleWorld(BattleDefinitionBuilder::Battle(UserManager::Instance()));
    ASSERT_NE(driver_.GetWorld(), nullptr);
    EXPECT_FALSE(driver_.IsPlaying());
    // This second must not be caught up later. After Play the world has 0.1 s behind it, 3 ticks,
    // and not the 33 that 1.1 s would give.
    driver.Frame(1.0);
    EXPECT_EQ(Tick(), 0);
    driver_.Play();
    driver.Frame(0.1);
    EXPECT_EQ(Tick(), 3);
}

// The kind the world is built for and the kind reported are separate because a boss battle builds
// no world of its own: the boss cases run in a stage world and change the stored kind before the
// result is reported. The expected calls follow the reported kind.
struct HandOverCase {
    const char* name;
    BATTLE_TYPE built;
    BATTLE_TYPE reported;
    bool victory;
    std::vector<std::string> calls;
};

class HandOver : public GameManagerTest, public ::testing::WithParamInterface<HandOverCase> {};

TEST_P(HandOver, OnlyTheFirstReportIsHandedOverAfterTwoSeconds) {
    const HandOverCase& c = GetParam();
    Store(0, c.built);
    GameManager& driver_ = Driver();
    driver_.PlayBattleWorld(BattleDefinitionBuilder::Battle(UserManager::Instance()));
    ASSERT_NE(driver_.GetWorld(), nullptr);
    UserManager::Instance().SetBattleInfo(c.reported, 0);
    // Building the battle world has already closed the loading screen, which left an "end" in the
    // list.
    notices->calls.clear();
    c.victory ? driver_.VictoryGameWorld() : driver_.DefeatGameWorld();
    // Both outcomes are reported again, so whichever came first, one repeat agrees with it and one
    // contradicts it. Neither may add a call or change the result.
    driver_.VictoryGameWorld();
    driver_.DefeatGameWorld();
    EXPECT_TRUE(driver_.IsGameEnd());
    // The end of the game is known at once, but the hand-over waits. Nothing has been called after
    // 0.95 s, and everything has by 3.95 s. Time moves in small steps so that the delay runs
    // through ordinary ticks instead of one long frame that meets the catch-up bound.
    driver.RunFor(0.95, 0.05);
    EXPECT_TRUE(notices->calls.empty());
    driver.RunFor(3.0, 0.05);
    EXPECT_EQ(notices->calls, c.calls);
}

// The order inside a list matters: the loading screen opens first, then the lobby tab, then the
// result. Where a list has no "end", the driver leaves the loading screen open.
INSTANTIATE_TEST_SUITE_P(
    Kinds, HandOver,
    ::testing::Values(
        HandOverCase{"StageClear", BATTLE_TYPE::STAGE, BATTLE_TYPE::STAGE, true, {"begin", "lobby 2", "clear stage"}},
        HandOverCase{"StageFail", BATTLE_TYPE::STAGE, BATTLE_TYPE::STAGE, false, {"begin", "lobby 2", "fail stage"}},
        HandOverCase{"TowerClear", BATTLE_TYPE::INFINITE_TOWER, BATTLE_TYPE::INFINITE_TOWER, true,
                     {"begin", "lobby 1", "clear tower", "end"}},
        HandOverCase{"TowerFail", BATTLE_TYPE::INFINITE_TOWER, BATTLE_TYPE::INFINITE_TOWER, false,
                     {"begin", "lobby 1", "fail tower"}},
        HandOverCase{"ArenaWin", BATTLE_TYPE::ARENA, BATTLE_TYPE::ARENA, true, {"begin", "end"}},
        HandOverCase{"ArenaLoss", BATTLE_TYPE::ARENA, BATTLE_TYPE::ARENA, false, {"begin"}},
        HandOverCase{"RaidClear", BATTLE_TYPE::RAID, BATTLE_TYPE::RAID, true, {"begin", "end"}},
        HandOverCase{"BossWin", BATTLE_TYPE::STAGE, BATTLE_TYPE::BOSS, true, {"begin", "end"}},
        HandOverCase{"BossLoss", BATTLE_TYPE::STAGE, BATTLE_TYPE::BOSS, false, {"begin"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameManagerTest, ANewBattleIsHandedOverAgainAndABossBattleBuildsNoWorld) {
    LogCapture log;
    Store(0, BATTLE_TYPE::ARENA);
    GameManager& driver_ = Driver();
    driver_.PlayBattleWorld(BattleDefinitionBuilder::Battle(UserManager::Instance()));
    EXPECT_EQ(notices->calls, std::vector<std::string>{"end"}) << "a battle world closes the loading screen";
    driver_.VictoryGameWorld();
    driver.RunFor(2.5, 0.1);
    // The first battle's end must not leak into the next one. The flag is cleared by the new
    // world, and the single "begin" expected further down shows that the defeat is handed over
    // once and the old victory not again.
    driver_.DestroyWorld();
    driver_.PlayBattleWorld(BattleDefinitionBuilder::Battle(UserManager::Instance()));
    EXPECT_FALSE(driver_.IsGameEnd());
    notices->calls.clear();
    driver_.DefeatGameWorld();
    driver.RunFor(2.5, 0.1);
    EXPECT_EQ(notices->calls, std::vector<std::string>{"begin"});

    driver_.DestroyWorld();
    UserManager::Instance().SetBattleInfo(BATTLE_TYPE::BOSS, 0);
    driver_.PlayBattleWorld(BattleDefinitionBuilder::Battle(UserManager::Instance()));
    EXPECT_EQ(driver_.GetWorld(), nullptr);
    // A number with no battle world of its own is handled like the boss kind, with no world and no
    // exception, but it is also logged.
    UserManager::Instance().SetBattleInfo(static_cast<BATTLE_TYPE>(17), 0);
    driver_.PlayBattleWorld(BattleDefinitionBuilder::Battle(UserManager::Instance()));
    EXPECT_EQ(driver_.GetWorld(), nullptr);
    EXPECT_TRUE(log.Contains("no battle world for battle type 17"));
}

TEST_F(GameManagerTest, AWorldThatFailsToBuildLeavesNoWorldAndTheLockReleased) {
    LogCapture log;
    // Nine stages cleared make stage 10 the next one, and the missing row makes the build fail
    // partway.
    Store(9, BATTLE_TYPE::STAGE); // stage 10 is not in the table
    GameManager& driver_ = Driver();
    GM::CreateBattleWorld(BattleDefinitionBuilder::Battle(UserManager::Instance()));
    // GM builds the world over several frames and holds the lock meanwhile. The wait ends only if
    // a failed build lets go of the lock too; if it kept it, this line would fail and the second
    // build below could not be shown to work.
    ASSERT_TRUE(driver.RunUntil([] { return !GM::IsLockedWorld(); }, 120));
    EXPECT_EQ(GM::GetWorld(), nullptr);
    EXPECT_TRUE(log.Contains("Table Stage: no row with key 10"));
    EXPECT_FALSE(GameObjectPoolManager::IsNull()) << "the build made the scene pools";

    Store(0, BATTLE_TYPE::STAGE);
    GM::CreateBattleWorld(BattleDefinitionBuilder::Battle(UserManager::Instance()));
    ASSERT_TRUE(driver.RunUntil([] { return !GM::IsLockedWorld(); }, 120));
    ASSERT_NE(GM::GetWorld(), nullptr);
    EXPECT_EQ(GM::GetContexts(), GM::GetWorld()->Contexts());
    // Guid 0 is the first one a world hands out, so a null here means that the build has made no
    // entities, and that a lookup without a match gives null.
    EXPECT_EQ(GM::FindEntity(0), nullptr);
    EXPECT_EQ(driver_.GetGameType(), GAME_TYPE::BATTLE);
}

TEST_F(GameManagerTest, DestroyingTheWorldDropsDelayedActionsAndEventsAndWaitsForTheTickToEnd) {
    GameManager& driver_ = Driver();
    driver_.PlayTownWorld(BattleDefinitionBuilder::Town(UserManager::Instance()));
    int ran = 0;
    int heard = 0;
    GameEventManager::Instance().AddObserver<ActorDeathEvent>(ObserverKey::Of(&ran, 1), [&] { ++heard; });
    // The two delayed actions share the address of ran as their owner and differ by the number in
    // the key. This one waits 50 and must never run; the other fires on the first tick and asks
    // for the teardown.
    DelayActionManager::Instance().AddDelayAction(DelayActionKey::Of(&ran, 1), [&] { ++ran; }, 50);
    // Asked from inside a tick (a delayed action runs just before the world tick), the teardown waits.
    DelayActionManager::Instance().AddDelayAction(DelayActionKey::Of(&ran, 2), [&] {
        // The world is still there right after the request, since the tick that is running goes on
        // to use it. It is gone once the frame has ended.
        GM::DestroyWorld();
        EXPECT_NE(GM::GetWorld(), nullptr);
    }, 1);
    // 50 ms hold one tick, enough for the action with a delay of 1.
    driver.Frame(0.05);
    EXPECT_EQ(GM::GetWorld(), nullptr);
    EXPECT_EQ(DelayActionManager::Instance().GetPendingCount(), 0u);
    // The observer was added before the teardown, so a count of 0 shows that it was removed with
    // the world.
    GameEventManager::Instance().GetGameEvent<ActorDeathEvent>().Notify();
    EXPECT_EQ(heard, 0);
    // Two seconds are 60 ticks' worth of time, longer than the delay of 50, so an action that had
    // survived would have come due.
    driver.Frame(2.0);
    EXPECT_EQ(ran, 0);
}

TEST_F(GameManagerTest, PathsAreFoundByKindAndAKindOutOfRangeFindsNone) {
    GameManagerDef def;
    // The paths stand in an array indexed by PATH_TYPE. The values 4 and -1 below lie just past
    // its two ends and have to be turned away before they are used as an index.
    def.pathDatas[static_cast<size_t>(PATH_TYPE::RUSH)].Points = {{0, 0}, {10000, 0}};
    GameManager& driver_ = Driver(std::move(def));
    ASSERT_NE(driver_.FindPathData(PATH_TYPE::RUSH), nullptr);
    EXPECT_EQ(driver_.FindPathData(PATH_TYPE::RUSH)->Points.size(), 2u);
    EXPECT_EQ(driver_.FindPathData(static_cast<PATH_TYPE>(4)), nullptr);
    EXPECT_EQ(driver_.FindPathData(static_cast<PATH_TYPE>(-1)), nullptr);
}

class Reconnect : public GameManagerTest {
protected:
    static int Count(const std::vector<std::string>& calls, const std::string& line) {
        return static_cast<int>(std::count(calls.begin(), calls.end(), line));
    }
    // The text has to match what RecordingNotices writes: the word "message", the body, a slash
    // and the title. This one says that the connection to the server was lost, the next one that
    // it is back.
    const std::string lost = "message 서버와의 연결이 끊어졌습니다. / 알림";
    const std::string back = "message 서버와 연결되었습니다. / 알림";
};

TEST_F(Reconnect, OneSequenceAtATimeWithTenAttemptsOfTenPollsThenAMinuteOfRest) {
    Store();
    connection->state = NetConnectionStep::Disconnected;
    GameManager& driver_ = Driver();
    driver_.PlayTownWorld(BattleDefinitionBuilder::Town(UserManager::Instance()));
    notices->calls.clear();
    // The first frame that sees the lost connection both shows the message and makes the first
    // attempt, without waiting for a poll interval.
    driver.Frame(0.1);
    EXPECT_TRUE(driver_.IsReconnecting());
    EXPECT_EQ(notices->calls, std::vector<std::string>{lost});
    EXPECT_EQ(connection->attempts, 1);
    // Ten polls of 0.5 s make 5 s per attempt, so attempts fall at about 0, 5, 10 and so on up to
    // 45 s. At 49.1 s all ten are made and the last one is still being polled.
    driver.RunFor(49.0, 0.1);
    EXPECT_EQ(connection->attempts, 10) << "each attempt waits ten polls, 0.5 s apart";
    EXPECT_EQ(Count(notices->calls, lost), 1) << "no second sequence while one runs";
    // The tenth attempt gives up at about 50 s and the rest lasts until about 110 s. This run
    // stops at 109.1 s, just before its end.
    driver.RunFor(60.0, 0.1);
    EXPECT_EQ(connection->attempts, 10) << "the minute of rest after ten failures";
    EXPECT_EQ(Count(notices->calls, lost), 1);
    // Now at 111.1 s: the rest is over, and a new sequence starts with its own message and its
    // first attempt.
    driver.RunFor(2.0, 0.1);
    EXPECT_EQ(Count(notices->calls, lost), 2) << "a still-missing connection starts a new sequence";
    EXPECT_EQ(connection->attempts, 11);
    EXPECT_GT(Tick(), 3000) << "the world plays on meanwhile";
}

TEST_F(Reconnect, ASuccessfulAttemptEndsTheSequenceAndReportsRecordsTheServerNeverGot) {
    test_support::ReportServer server;
    // The report address is read from the settings asset, so an asset pointing at the local server
    // is put in the cache. That keeps the report on this machine, where the test can read it.
    ResourceManager::Instance().Cached(
        ResourceManager::SettingsAssetName,
        std::make_shared<engine::Asset>("SystemEnvironment", engine::AssetKind::Template,
                                        R"({"DebugReportServerURL":")" + server.Url() + "\"}", "test"));
    UserManager& store = Store();
    connection->state = NetConnectionStep::Disconnected;
    connection->connectAfter = 3;
    GameManager& driver_ = Driver();
    driver_.PlayIdleWorld(BattleDefinitionBuilder::Idle(UserManager::Instance()));
    driver.Frame(0.1);
    ASSERT_TRUE(driver_.IsReconnecting());
    // Set once the sequence is running, when the driver has already noted the count from before
    // the connection was lost. Changing it earlier would make both numbers equal and leave nothing
    // to report.
    store.SetLastRecordCount(50); // the reloaded snapshot has fewer records than were made
    // The third attempt comes at about 10 s and the next poll sees the connection. 12 s cover that
    // and stay below the 15 s at which a fourth attempt would be made.
    driver.RunFor(12.0, 0.1);
    EXPECT_FALSE(driver_.IsReconnecting());
    EXPECT_EQ(connection->attempts, 3);
    ASSERT_GE(notices->calls.size(), 2u);
    EXPECT_EQ(notices->calls.back(), back);
    // The report travels over a real socket, so each round sleeps a little to give it real time
    // while the test clock is moved. Waiting for no active requests as well keeps one from
    // outliving the server, which is local to this test.
    ASSERT_TRUE(driver.RunUntil([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return !server.Posts().empty() && engine::WebRequest::ActiveCount() == 0;
    }, 3000));
    // The fifth field of the first post holds the message as JSON. Its two numbers are the count
    // noted before the loss and the one found after the reconnect.
    const auto msg = nlohmann::json::parse(server.Posts().at(0).at(4).second);
    EXPECT_EQ(msg["StackTrace"], "record retry : 55 , 50");
}

TEST_F(Reconnect, ThePreviewWorldsNeverStartOne) {
    Store();
    connection->state = NetConnectionStep::Disconnected;
    GameManager& driver_ = Driver();
    driver_.PlayCostumeWorld();
    driver.Frame(0.1);
    EXPECT_FALSE(driver_.IsReconnecting());
    driver_.DestroyWorld();
    driver_.PlayTownPreviewWorld(BattleDefinitionBuilder::Town(UserManager::Instance()));
    driver.Frame(0.1);
    EXPECT_FALSE(driver_.IsReconnecting());
    EXPECT_EQ(connection->attempts, 0);
    driver_.DestroyWorld();
    // The counter-check: with the same lost connection an ordinary town world does start a
    // sequence. Without it, the test would also pass if the driver never looked at the connection.
    driver_.PlayTownWorld(BattleDefinitionBuilder::Town(UserManager::Instance()));
    driver.Frame(0.1);
    EXPECT_TRUE(driver_.IsReconnecting());
}

} // namespace
