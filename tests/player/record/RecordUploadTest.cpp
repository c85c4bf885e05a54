// Record routines: numbering by the save count, field mapping, clock checks, and records kept while offline.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <unistd.h>
#include <vector>

#include "core/time/DeviceClock.h"
#include "core/time/TimeManager.h"
#include "engine/loop/Time.h"
#include "engine/storage/DataFolders.h"
#include "engine/testing/TestDriver.h"
#include "net/binary/NetPlaintextReader.h"
#include "player/UserManager.h"
#include "player/record/GameRecorder.h"
#include "player/record/RecordUtil.h"
#include "net/NetManager.h"
#include "net/requests/NetRequestWatch.h"
#include "tests/support/Managers.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Runs the record routines for one player whose save count starts at 41, so the first record a
// test makes is 42, against an empty data folder and a fixed device clock. A record passes the
// readiness check, which notes the count stored at that moment and answers with the online flag,
// and it stays in the kept list either way. Tests then read the kept bytes at fixed offsets or
// load the same records back from disk. The server's answers are played by hand through the
// verdict and drop calls, so a record leaves the list only when a test says so.
class RecordUploadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name keep runs side by side apart, and the folder is emptied first
        // in case a killed run left one behind.
        base = std::filesystem::temp_directory_path() /
               ("records_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(base);
        engine::DataFolders::SetBase(base);
        DeviceClock::Set(std::make_shared<engine::testing::ManualWallClock>(0, 0));
        test_support::MakeManagers<TimeManager, NetManager, NetRequestWatch, UserManager>();
        UserManager& store = UserManager::Instance();
        store.Pid = 70001;
        store.PlayerData = std::make_unique<NetPlayerData>();
        store.PlayerData->pid = 70001;
        store.PlayerData->save_count = 41;
        // Zero point of the record time stamps: a synced clock at March 2, 00:00 is 86400 seconds
        // after it.
        store.PlayerData->reg_date = DateTime(2024, 3, 1, 0, 0, 0, DateTimeKind::Utc);
        // Offline by default: every record lands in the backlog, where its plain bytes can be read.
        GameRecorder::SetServerClientReadyCheck([this] {
            countsSeenAtSend.push_back(UserManager::Instance().LastRecordCount());
            return online;
        });
    }
    void TearDown() override {
        // The installed check captures this fixture, so it has to be replaced before the fixture
        // is destroyed.
        GameRecorder::SetServerClientReadyCheck({});
        DeviceClock::Set(nullptr);
        std::filesystem::remove_all(base);
    }
    // Sets the server time together with the realtime reading at which it held. Both are needed,
    // because a server time paired with an old reading would seem to have moved on already.
    void SyncClock(DateTime server) {
        TimeManager& clock = TimeManager::Instance();
        clock.ServerTime = server;
        clock.ServerRealTime = static_cast<float>(engine::Time::RealtimeSinceStartup());
    }
    /// The kept records made by this test.
    std::vector<GameRecorder::PendingRecord> Kept() const {
        std::vector<GameRecorder::PendingRecord> out;
        const auto& all = GameRecorder::PendingRecords();
        // The kept list is static and can outlast a test, so entries that were there before this
        // fixture are skipped. The result is a copy and does not follow later changes.
        for (size_t i = keptBefore; i < all.size(); ++i) out.push_back(all[i]);
        return out;
    }
    // The offset is taken by value, so whatever the reader does to it stays in here and each call
    // names its own position.
    static uint32_t WordAt(const Bytes& body, size_t offset) {
        return NetPlaintextReader::ReadUInt32(body, offset);
    }
    // Bodies carry the player id at byte 8, the save count at 16, a word for the kind of record at
    // 24 and the record's own fields from 28 on.
    static int64_t SaveCountOf(const Bytes& body) {
        size_t at = 16;
        return NetPlaintextReader::ReadInt64(body, at);
    }

    template <class Pred>
    bool Run(Pred pred) {
        return driver.RunUntil(pred, 50, 0.02);
    }

    engine::testing::TestDriver driver;
    std::filesystem::path base;
    bool online = false;
    std::vector<int64_t> countsSeenAtSend;
    // Read while the fixture is constructed, before SetUp and the test body can add a record.
    size_t keptBefore = GameRecorder::PendingRecords().size();
};

TEST_F(RecordUploadTest, StageClearIsNumberedAndTheCountIsStoredBeforeSending) {
    SyncClock(DateTime(2024, 3, 2, 0, 0, 0, DateTimeKind::Utc));
    EXPECT_TRUE(RecordUtil::SetClearStageRecord(101, 86400, 0));
    EXPECT_EQ(UserManager::Instance().LastRecordCount(), 42);
    // The check saw 42, so the new count was stored before the send was tried. Sending first would
    // have shown 41 here.
    EXPECT_EQ(countsSeenAtSend, (std::vector<int64_t>{42}));
    const auto kept = Kept();
    ASSERT_EQ(kept.size(), 1u);
    const Bytes& body = kept[0].Bytes;
    // 28 bytes come before the fields, then three words of four bytes: 28 + 12 = 40.
    ASSERT_EQ(body.size(), 40u);
    EXPECT_EQ(SaveCountOf(body), 42);
    size_t at = 8;
    EXPECT_EQ(NetPlaintextReader::ReadInt64(body, at), 70001);
    EXPECT_EQ(WordAt(body, 24), 5u);
    EXPECT_EQ(WordAt(body, 28), 101u);
    EXPECT_EQ(WordAt(body, 32), 0u);
    EXPECT_EQ(WordAt(body, 36), 86400u);
}

TEST_F(RecordUploadTest, TwoRecordsOfOneCallCarryConsecutiveCountsInOrder) {
    RecordUtil::SetDeleteSkillRecord(1);
    RecordUtil::SetSkillSlotRecord(2001, 3);
    const auto kept = Kept();
    ASSERT_EQ(kept.size(), 2u);
    // The first call takes 42 and the second 43, and list order follows call order.
    EXPECT_EQ(SaveCountOf(kept[0].Bytes), 42);
    EXPECT_EQ(WordAt(kept[0].Bytes, 24), 37u);
    EXPECT_EQ(SaveCountOf(kept[1].Bytes), 43);
    EXPECT_EQ(WordAt(kept[1].Bytes, 24), 22u);
}

TEST_F(RecordUploadTest, RoutinesMapTheirArguments) {
    // All six values differ, so a swapped pair shows up in the bytes.
    const int32_t added[] = {1, 2, 3, 4, 5, 6};  // STR, DEX, INT, CON, AGI, WIS
    RecordUtil::SetEnhanceStatRecord(added);
    struct Hide {
        // The routine only needs an object with IsHide, so a local type can stand in for the
        // player's costume data.
        bool IsHide(COSTUME_EQUIP_TYPE slot) const { return slot == COSTUME_EQUIP_TYPE::CAPE || slot == COSTUME_EQUIP_TYPE::MAKEUP; }
    };
    RecordUtil::SetHideCostume(Hide{});
    RecordUtil::SetRewardLevelUpRecord(30);
    const auto kept = Kept();
    ASSERT_EQ(kept.size(), 3u);
    std::vector<uint32_t> stat;
    for (size_t off = 28; off < kept[0].Bytes.size(); off += 4) stat.push_back(WordAt(kept[0].Bytes, off));
    // The written order is not the argument order: 1, 4, 2, 5, 3, 6 reads as STR, CON, DEX, AGI,
    // INT, WIS.
    EXPECT_EQ(stat, (std::vector<uint32_t>{1, 4, 2, 5, 3, 6}));
    std::vector<uint32_t> hide;
    for (size_t off = 28; off < kept[1].Bytes.size(); off += 4) hide.push_back(WordAt(kept[1].Bytes, off));
    // One word for each of ten slots, with a 1 for just the two that Hide reports.
    EXPECT_EQ(hide, (std::vector<uint32_t>{0, 0, 0, 0, 1, 0, 0, 1, 0, 0}));
    EXPECT_EQ(kept[2].Bytes.size(), 28u);  // the level is not written
}

TEST_F(RecordUploadTest, NoClearRecordBeforeTheClockIsSynced) {
    // A default DateTime marks a clock that never got the server's time.
    TimeManager::Instance().ServerTime = DateTime();
    EXPECT_FALSE(RecordUtil::GetRecordTimeStamp().has_value());
    EXPECT_FALSE(RecordUtil::SetClearStageRecord(101, 5, 0));
    EXPECT_FALSE(RecordUtil::SetClearInfiniteTowerRecord(3, 5));
    // Both routines give up before taking a number. A number taken without a record would leave a
    // gap in the sequence.
    EXPECT_EQ(UserManager::Instance().LastRecordCount(), 41);  // no number consumed
    EXPECT_TRUE(Kept().empty());
}

TEST_F(RecordUploadTest, TimeStampsAreSecondsSinceRegistrationClampedAtZero) {
    SyncClock(DateTime(2024, 3, 1, 1, 0, 30, DateTimeKind::Utc));
    // One hour and 30 seconds after registration: 3600 + 30.
    EXPECT_EQ(RecordUtil::GetRecordTimeStamp(), 3630u);
    SyncClock(DateTime(2024, 2, 1, 0, 0, 0, DateTimeKind::Utc));  // registered "after" now
    EXPECT_EQ(RecordUtil::GetRecordTimeStamp(), 0u);
    // The field is an unsigned word, so an unclamped -50 would be read back as 4294967246.
    EXPECT_TRUE(RecordUtil::SetClearInfiniteTowerRecord(12, -50));
    const auto kept = Kept();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(WordAt(kept[0].Bytes, 28), 12u);
    EXPECT_EQ(WordAt(kept[0].Bytes, 32), 0u);
}

TEST_F(RecordUploadTest, OfflineRecordsAreKeptInOrderInMemoryAndInTheRecordJournal) {
    RecordUtil::SetAcquireSkillRecord(2001);
    RecordUtil::SetUseResourceBox(501);
    const auto kept = Kept();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].SaveCount, 42);
    EXPECT_EQ(kept[1].SaveCount, 43);
    EXPECT_TRUE(std::filesystem::exists(base / "persistent" / "70001_RecordJournal"));
    const auto fromFile = GameRecorder::LoadPendingRecords(70001);
    ASSERT_GE(fromFile.size(), 2u);
    // Compared from the end, because the two records just made are the last ones in the journal.
    EXPECT_EQ(fromFile[fromFile.size() - 2].Bytes, kept[0].Bytes);
    EXPECT_EQ(fromFile.back().Bytes, kept[1].Bytes);
    EXPECT_TRUE(GameRecorder::LoadRecord(70001, 43).empty()) << "kept records are not written into the player file";

    // Back online, a new record still queues behind the kept ones rather than overtaking them.
    online = true;
    // The check would now let a send through, yet 44 goes to the tail behind 42 and 43.
    RecordUtil::SetRewardTutorialRecord(3);
    ASSERT_EQ(Kept().size(), 3u);
    EXPECT_EQ(Kept().back().SaveCount, 44);
}

TEST_F(RecordUploadTest, RecordsStayKeptUntilTheVerdictAndARefusalTakesTheLaterOnesWithIt) {
    online = true;
    RecordUtil::SetAcquireSkillRecord(2001);
    RecordUtil::SetUseResourceBox(501);
    RecordUtil::SetRewardTutorialRecord(3);
    ASSERT_EQ(Kept().size(), 3u) << "sent records are kept until the server gives its verdict";
    GameRecorder::OnRecordVerdict(70001, 42);
    ASSERT_EQ(Kept().size(), 2u);
    EXPECT_EQ(Kept()[0].SaveCount, 43);
    std::vector<int64_t> inFile;
    // Reads from disk rather than from the list in memory, to show that the verdict reached both.
    for (const auto& kept : GameRecorder::LoadPendingRecords(70001)) inFile.push_back(kept.SaveCount);
    EXPECT_EQ(inFile, (std::vector<int64_t>{43, 44})) << "the record journal follows";
    // 43 refused: 44 can only be refused after it, so it goes too.
    GameRecorder::OnRecordVerdict(70001, 43);
    // The verdict itself removes only 43. Dropping the later ones is a separate call, which
    // returns the counts it removed.
    EXPECT_EQ(GameRecorder::DropRecordsAfter(70001, 43), std::vector<int64_t>{44});
    EXPECT_TRUE(Kept().empty());
    EXPECT_TRUE(GameRecorder::LoadPendingRecords(70001).empty());
}

TEST_F(RecordUploadTest, HeldRecordsWaitForTheResendAndGoOutInOrder) {
    online = true;
    GameRecorder::HoldRecords();
    // Leaves only the checks made from here on, so the next expectation is about the held record
    // alone.
    countsSeenAtSend.clear();
    RecordUtil::SetAcquireSkillRecord(2001);
    EXPECT_TRUE(countsSeenAtSend.empty()) << "nothing is sent while held";
    bool done = false;
    GameRecorder::ResendPendingRecords(70001, [&done] { done = true; });
    // The check has already run when the resend call returns, while the done callback may need
    // further turns of the loop.
    EXPECT_FALSE(countsSeenAtSend.empty()) << "the resend sends the kept record";
    EXPECT_TRUE(Run([&] { return done; })) << "the resend reports once every send was answered";
    ASSERT_EQ(Kept().size(), 1u) << "still kept: no verdict yet";
}

TEST_F(RecordUploadTest, NoRecordWithoutAPlayerRecord) {
    // With no player data there is no count to number a record from, so the routine must return
    // without making one.
    UserManager::Instance().PlayerData.reset();
    RecordUtil::SetResetStatRecord();
    EXPECT_TRUE(Kept().empty());
}

} // namespace
