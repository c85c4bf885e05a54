// The record journal: a kill at any instant of a record's writes leaves it kept once or never made, answered
// records' bytes are pruned without rewriting the file for each record, and a backlog of an earlier version moves in.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/save/ES3Util.h"
#include "engine/storage/DataFolders.h"
#include "engine/testing/TestDriver.h"
#include "player/record/GameRecorder.h"
#include "player/record/RecordJournal.h"
#include "net/NetManager.h"
#include "net/requests/NetRequestWatch.h"
#include "tests/support/Managers.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
constexpr int64_t kPid = 70001;

Bytes RecordBytes(int64_t saveCount) { return Bytes{1, 2, 3, static_cast<uint8_t>(saveCount), 9, 9}; }

class RecordJournalTest : public ::testing::Test {
protected:
    void SetUp() override {
        base = fs::temp_directory_path() /
               ("journal_" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(base);
        Fresh();
    }
    void TearDown() override {
        GameRecorder::SetServerClientReadyCheck({});
        fs::remove_all(base);
    }
    /// A new run of the client on the same device: nothing of the last run is in memory.
    void Fresh() {
        driver.reset();
        driver = std::make_unique<engine::testing::TestDriver>();
        engine::DataFolders::SetBase(base);  // the data folders belong to the run
        test_support::MakeManagers<NetManager, NetRequestWatch>();
        sends = 0;
        // Every send is counted at the readiness check it passes; none reaches a server.
        GameRecorder::SetServerClientReadyCheck([this] {
            ++sends;
            return online;
        });
    }
    std::vector<int64_t> KeptCounts() {
        std::vector<int64_t> counts;
        for (const auto& kept : GameRecorder::LoadPendingRecords(kPid)) {
            EXPECT_EQ(kept.Bytes, RecordBytes(kept.SaveCount));
            counts.push_back(kept.SaveCount);
        }
        return counts;
    }
    /// Runs `steps` in a child process that is killed by SIGKILL the moment the journal made the write `at`
    /// (cut `cut` bytes short when given: a write the kill interrupted).
    void KillAt(std::string_view at, size_t cut, const std::function<void()>& steps) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            RecordJournal::SetAfterWrite([at, cut](std::string_view write) {
                if (write != at) return;
                if (cut > 0) fs::resize_file(RecordJournal::File(kPid), fs::file_size(RecordJournal::File(kPid)) - cut);
                ::raise(SIGKILL);
            });
            steps();
            ::_exit(3);  // the write never came
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child did not die at the write";
        Fresh();
    }

    std::unique_ptr<engine::testing::TestDriver> driver;
    fs::path base;
    bool online = false;
    int sends = 0;
};

struct KillCase {
    const char* name;
    bool verdictFirst;  ///< the record is made and answered before the kill
    const char* at;     ///< the write the kill follows
    size_t cut;         ///< bytes of that write lost
    std::vector<int64_t> keptAfter;
};

class KilledWhileWriting : public RecordJournalTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(KilledWhileWriting, LeavesTheRecordKeptOnceOrNeverMade) {
    const KillCase& c = GetParam();
    GameRecorder::SendRecord(kPid, 41, RecordBytes(41));  // an earlier record, kept throughout
    KillAt(c.at, c.cut, [&] {
        GameRecorder::SendRecord(kPid, 42, RecordBytes(42));
        if (c.verdictFirst) GameRecorder::OnRecordVerdict(kPid, 42);
    });
    EXPECT_EQ(KeptCounts(), c.keptAfter);

    // The fresh run sends each kept record once, and a record made now is appended after readable frames.
    online = true;
    bool done = false;
    GameRecorder::ResendPendingRecords(kPid, [&done] { done = true; });
    EXPECT_EQ(sends, static_cast<int>(c.keptAfter.size()));
    EXPECT_TRUE(driver->RunUntil([&] { return done; }, 50, 0.02));
    GameRecorder::SendRecord(kPid, 43, RecordBytes(43));
    std::vector<int64_t> expected = c.keptAfter;
    expected.push_back(43);
    Fresh();
    EXPECT_EQ(KeptCounts(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Kills, KilledWhileWriting,
    ::testing::Values(KillCase{"AfterTheRecordsWrite", false, "kept", 0, {41, 42}},
                      KillCase{"DuringTheRecordsWrite", false, "kept", 5, {41}},
                      KillCase{"WithOnlyTheRecordsFirstByteWritten", false, "kept", 30, {41}},
                      KillCase{"AfterTheVerdictsWrite", true, "done", 0, {41}},
                      KillCase{"DuringTheVerdictsWrite", true, "done", 3, {41, 42}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RecordJournalTest, RecordsAreAppendedAndAnsweredOnesPrunedWithoutARewritePerRecord) {
    const fs::path file = RecordJournal::File(kPid);
    struct stat first {};
    for (int64_t n = 1; n <= 200; ++n) {
        GameRecorder::SendRecord(kPid, n, RecordBytes(n));
        struct stat now {};
        ASSERT_EQ(::stat(file.c_str(), &now), 0);
        if (n == 1) first = now;
        ASSERT_EQ(now.st_ino, first.st_ino) << "record " << n << " rewrote the file";
    }
    const uintmax_t kept200 = fs::file_size(file);
    // Answered one by one, the file stays bounded by what is still kept, and goes once nothing is.
    int rewrites = 0;
    ino_t inode = first.st_ino;
    for (int64_t n = 1; n <= 199; ++n) {
        GameRecorder::OnRecordVerdict(kPid, n);
        struct stat now {};
        ASSERT_EQ(::stat(file.c_str(), &now), 0);
        if (now.st_ino != inode) ++rewrites;
        inode = now.st_ino;
        ASSERT_LE(fs::file_size(file), 2 * kept200 * static_cast<uintmax_t>(201 - n) / 200 + 8192) << "after " << n;
    }
    EXPECT_GT(rewrites, 0);
    EXPECT_LT(rewrites, 20) << "pruned now and then, not on every verdict";
    EXPECT_EQ(KeptCounts(), std::vector<int64_t>{200});
    GameRecorder::OnRecordVerdict(kPid, 200);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(KeptCounts().empty());
}

TEST_F(RecordJournalTest, AFileThatIsNoJournalIsSetAsideAndNothingIsKept) {
    fs::create_directories(RecordJournal::File(kPid).parent_path());
    std::ofstream(RecordJournal::File(kPid)) << "not a journal at all";
    EXPECT_TRUE(KeptCounts().empty());
    EXPECT_TRUE(fs::exists(RecordJournal::File(kPid).string() + ".corrupt"));
    GameRecorder::SendRecord(kPid, 5, RecordBytes(5));
    Fresh();
    EXPECT_EQ(KeptCounts(), std::vector<int64_t>{5});
}

// Players' devices hold backlogs written by an earlier version into the player file: they move into the journal on
// the first read, leave the player file, and are never brought back twice, also after a kill half way.
TEST_F(RecordJournalTest, ABacklogOfAnEarlierVersionMovesIntoTheJournalOnce) {
    auto writeEarlier = [] {
        ES3Util::SavePlayerInfo<std::string>(kPid, GameRecorder::BacklogKey, "41,42");
        ES3Util::SaveRecord(kPid, "41", RecordBytes(41));
        ES3Util::SaveRecord(kPid, "42", RecordBytes(42));
        ES3Util::SavePlayerInfo<int32_t>(kPid, "controller_toggle", 1);
    };
    writeEarlier();
    EXPECT_EQ(KeptCounts(), (std::vector<int64_t>{41, 42}));
    EXPECT_FALSE(ES3Util::IsContainKey(kPid, GameRecorder::BacklogKey));
    EXPECT_FALSE(ES3Util::IsContainKey(kPid, "41"));
    EXPECT_TRUE(ES3Util::IsContainKey(kPid, "controller_toggle")) << "the rest of the player file stays";
    Fresh();
    EXPECT_EQ(KeptCounts(), (std::vector<int64_t>{41, 42}));

    // Moved, answered, and the old keys back as a kill before their removal would leave them: not kept again.
    online = true;
    GameRecorder::ResendPendingRecords(kPid, [] {});
    GameRecorder::OnRecordVerdict(kPid, 41);
    writeEarlier();
    Fresh();
    EXPECT_EQ(KeptCounts(), std::vector<int64_t>{42});
}

} // namespace
