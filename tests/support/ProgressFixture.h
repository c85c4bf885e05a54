// A running store over the sample tables on a manual game clock, with every action record captured in order.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/time/DeviceClock.h"
#include "core/time/TimeManager.h"
#include "data/tables/TableManager.h"
#include "engine/loop/Time.h"
#include "engine/storage/DataFolders.h"
#include "engine/testing/TestDriver.h"
#include "net/binary/NetPlaintextReader.h"
#include "player/UserManager.h"
#include "player/battlepass/BattlePassManager.h"
#include "player/quest/QuestManager.h"
#include "player/record/GameRecorder.h"
#include "player/record/RecordType.h"
#include "shell/startup/GameStartup.h"
#include "tests/support/SampleContent.h"
#include "player/notify/NotificationManager.h"
#include "tests/support/Managers.h"
#include "ui/framework/UIManager.h"

/// One captured record: its kind, its save count and its 32-bit fields after the kind.
struct SeenRecord {
    RECORD_TYPE Kind = RECORD_TYPE::NONE;
    int64_t SaveCount = 0;
    std::vector<uint32_t> Fields;
};

class ProgressFixture : public ::testing::Test {
protected:
    static constexpr int64_t kPid = 7001;

    void SetUp() override {
        test_support::UseBuiltInContent(test_support::SampleContent());
        // Badges and toasts the rules raise go through the screens, as in the game.
        InstallScreenNotices();
        folder = std::filesystem::temp_directory_path() /
                 ("progress_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        engine::DataFolders::SetBase(folder);
        wall = std::make_shared<engine::testing::ManualWallClock>(0, 0);
        DeviceClock::Set(wall);
        TableManager::Instance().Initialize();
        // What the quest, pass and social rules find; the store and its notifications read the folder and the
        // loaded tables.
        test_support::MakeManagers<TimeManager, UIManager, BattlePassManager, UserManager, NotificationManager>();
        // Offline: every record lands in the recorder's backlog in the order it was made.
        GameRecorder::SetServerClientReadyCheck([] { return false; });
        keptBefore = GameRecorder::PendingRecords().size();
    }
    void TearDown() override {
        GameRecorder::SetServerClientReadyCheck({});
        DeviceClock::Set(nullptr);
        std::filesystem::remove_all(folder);
    }

    /// A player registered at `regist` with empty quest records, and the game clock at `now`.
    UserManager& StartPlayer(DateTime regist, DateTime now) {
        TimeManager& clock = TimeManager::Instance();
        clock.ServerTime = now;
        clock.ServerRealTime = static_cast<float>(engine::Time::RealtimeSinceStartup());
        clock.StartTimer();
        UserManager& store = UserManager::Instance();
        store.Pid = kPid;
        store.PlayerData = std::make_unique<NetPlayerData>();
        store.PlayerData->pid = kPid;
        store.PlayerData->save_count = 100;
        store.PlayerData->level = 1;
        store.PlayerData->reg_date = regist;
        store.ResetDailyQuest();
        store.ResetWeeklyQueset();
        return store;
    }
    /// What the store does with the quest and pass state after a snapshot.
    void LoadProgress() {
        UserManager& store = UserManager::Instance();
        // Made here, once the game clock is set: its creation dates the next daily and weekly resets.
        QuestManager::CreateInstance();
        QuestManager& quests = QuestManager::Instance();
        quests.SetWeeklyQuestData(*store.WeeklyQuestData);
        quests.SetDailyQuestData(*store.DailyQuestData);
        std::vector<const NetQuestData*> mains;
        for (const auto& q : store.QuestDatas) mains.push_back(q.get());
        quests.SetQuestData(mains);
        BattlePassManager& passes = BattlePassManager::Instance();
        std::vector<NetBattlePassData*> entries;
        for (const auto& p : store.BattlePassDatas) entries.push_back(p.get());
        passes.SetBattlePassData(entries);
        passes.Initialize();
        passes.SetPlayerData(*store.PlayerData);
    }
    /// Runs the game clock forward by `seconds` in steps of at most an hour, so alarms tick on the way.
    void Advance(double seconds) {
        while (seconds > 0) {
            const double step = seconds > 3600 ? 3600 : seconds;
            driver.Frame(step);
            seconds -= step;
        }
        driver.Frame(1.0);
        driver.Frame(1.0);
    }
    DateTime Now() const { return TimeManager::Instance().UTCNow(); }

    /// The records made since SetUp (or since the last Take), oldest first.
    std::vector<SeenRecord> Take() {
        std::vector<SeenRecord> out;
        const auto& all = GameRecorder::PendingRecords();
        for (size_t i = keptBefore; i < all.size(); ++i) {
            const std::vector<uint8_t>& body = all[i].Bytes;
            SeenRecord seen;
            size_t at = 16;
            seen.SaveCount = NetPlaintextReader::ReadInt64(body, at);
            seen.Kind = static_cast<RECORD_TYPE>(NetPlaintextReader::ReadUInt32(body, at));
            while (at + 4 <= body.size()) seen.Fields.push_back(NetPlaintextReader::ReadUInt32(body, at));
            out.push_back(std::move(seen));
        }
        keptBefore = all.size();
        return out;
    }

    engine::testing::TestDriver driver;
    std::shared_ptr<engine::testing::ManualWallClock> wall;
    std::filesystem::path folder;
    size_t keptBefore = 0;
};

inline DateTime Utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return DateTime(y, mo, d, h, mi, s, DateTimeKind::Utc);
}
