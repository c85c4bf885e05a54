// The raid room screens: the member slots under the room server's pushes, the leader's mark, the lock text,
// the start and ready notifies, the battle preparation, and the room rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/tables/StageTables.h"
#include "data/tables/TableManager.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "net/requests/NetGetRaidInfoList.h"
#include "online/OnlineNotices.h"
#include "player/UserManager.h"
#include "screens/raid/UiRaidPopups.h"
#include "tests/support/SharedUiTestSupport.h"
#include "ui/framework/MainUiController.h"
#include "player/quest/QuestManager.h"

using namespace ui_test;

namespace {

// The level is ten times the pid, so the level text alone tells which member a slot shows: pid 3
// gives "30". The cast narrows the 64-bit pid, which is fine for the small pids used here.
NetGamePlayerInfo Member(int64_t pid, std::string name, int32_t ready = 0) {
    NetGamePlayerInfo member;
    member.pid = pid;
    member.name = std::move(name);
    member.level = static_cast<int32_t>(pid) * 10;
    member.job_idx = 1;
    member.ready = ready;
    return member;
}

using Slots = std::vector<std::vector<std::string>>;

// Loads the main scene for each test and keeps its raid room popup. Tests drive the popup directly
// or through OnlineNotices, then compare the slot texts.
class RaidRoomTest : public SharedUiTest {
protected:
    void SetUp() override {
        SharedUiTest::SetUp();
        QuestManager::CreateInstance();
        root = &LoadMainScene();
        room = root->UiRaidRoomPopupWindow();
        ASSERT_NE(room, nullptr);
    }
    // Reads the slots in order, empty ones included, so one comparison also proves that unused
    // slots are blank. Each inner list holds name, job, level and mark.
    Slots Shown() {
        Slots slots;
        for (int i = 0; i < UiRaidRoomPopupWindow::SLOT_COUNT; ++i) slots.push_back(room->SlotTexts(i));
        return slots;
    }
    MainUiController* root = nullptr;
    UiRaidRoomPopupWindow* room = nullptr;
};

TEST_F(RaidRoomTest, TheRoomShowsItsMembersTheLeaderAndTheLock) {
    room->Open();
    room->SetRoomEnterInfo({Member(1, "<b>리더</b>", 1), Member(2, "둘")}, 1, 1, "<color=red>방</color>", "");
    EXPECT_EQ(room->Title()->Text(), "<color=red>방</color>");
    EXPECT_FALSE(room->Title()->SupportRichText()) << "a room title is another player's text";
    EXPECT_EQ(room->Password()->Text(), "UNLOCKED");
    EXPECT_EQ(room->RaidIdx()->Text(), "1");
    // Member 1 is ready too, but the leader's mark takes the place of READY. The tags in the name
    // come back as typed, and the third slot has four empty texts.
    EXPECT_EQ(Shown(), (Slots{{"<b>리더</b>", "1", "10", "MASTER"}, {"둘", "1", "20", ""}, {"", "", "", ""}}));
    room->OnPasswordChange("1234");
    EXPECT_EQ(room->Password()->Text(), "LOCKED");
}

TEST_F(RaidRoomTest, PushesKeepTheSlotsUpToDate) {
    OnlineNotices& notices = OnlineNotices::Get();
    EXPECT_FALSE(notices.IsRaidRoomOpen());
    // The room has not been opened yet, so this push must leave its member list empty.
    notices.RaidRoomAddPlayerInfo(Member(9, "밖"));
    EXPECT_TRUE(room->Players().empty()) << "a push for a closed room belongs to the town";

    notices.OpenRaidRoom({Member(1, "리더"), Member(2, "둘")}, 1, 1, "방", "");
    ASSERT_TRUE(notices.IsRaidRoomOpen());
    notices.RaidRoomPlayerReady(2, 1);
    EXPECT_EQ(Shown()[1], (std::vector<std::string>{"둘", "1", "20", "READY"}));
    notices.RaidRoomAddPlayerInfo(Member(3, "셋"));
    // Member 2 was ready, but the entering info carries ready 0. The old entry is dropped and the
    // new one appended, so the order becomes 1, 3, 2 and the READY mark is gone.
    notices.RaidRoomAddPlayerInfo(Member(2, "둘 다시"));
    EXPECT_EQ(Shown(), (Slots{{"리더", "1", "10", "MASTER"}, {"셋", "1", "30", ""}, {"둘 다시", "1", "20", ""}}))
        << "a member entering again moves to the last slot";
    notices.RaidRoomAddPlayerInfo(Member(4, "넷"));
    EXPECT_EQ(room->Players().size(), 4u) << "a fourth member is kept";
    EXPECT_EQ(Shown()[2][0], "둘 다시") << "but only three slots show";
    // The first argument is the leaving pid and the second the new leader. The list 1, 3, 2, 4
    // becomes 3, 2, 4, which moves member 3 to the first slot with the MASTER mark.
    notices.RaidRoomRemovePlayerInfo(1, 3);
    EXPECT_EQ(room->LeaderPid(), 3);
    EXPECT_EQ(Shown()[0], (std::vector<std::string>{"셋", "1", "30", "MASTER"}));
    notices.RaidRoomPlayerReady(77, 1);
    EXPECT_EQ(room->Players().size(), 3u) << "a ready mark of nobody here changes nothing";
    notices.CloseRaidRoom();
    EXPECT_FALSE(room->IsOpen(false));
}

TEST_F(RaidRoomTest, TheBattlePreparationSetsUpTheRaidAndQuits) {
    room->Open();
    room->SetRoomEnterInfo({Member(1, "리더"), Member(2, "둘")}, 1, 1, "방", "");
    // Three values are followed into UserManager: the seed 4242, the two members, and the raid
    // index 1, which becomes the battle's TableId. The room then closes itself.
    OnlineNotices::Get().RaidRoomPrepare(4242, {Member(1, "리더"), Member(2, "둘")}, 1);
    UserManager& store = UserManager::Instance();
    EXPECT_EQ(store.RaidRandomSeed, 4242);
    EXPECT_EQ(store.RaidMemberPlayerInfoList.size(), 2u);
    EXPECT_EQ(store.BattleInfo.BattleType, BATTLE_TYPE::RAID);
    EXPECT_EQ(store.BattleInfo.TableId, 1);
    EXPECT_FALSE(room->IsOpen(false));
}

TEST_F(RaidRoomTest, AnUnparsableRaidIndexSendsNothing) {
    UiRaidCreatePopupWindow* create = root->UiRaidCreatePopupWindow();
    ASSERT_NE(create, nullptr);
    create->Open();
    // A lenient number parser would accept "1x" and " 1" as 1, so both are listed beside the
    // plainly wrong texts. The popup stays open after each refusal, which lets the loop reuse it.
    for (const char* text : {"", "abc", "1x", " 1"}) {
        create->InputRaidIdx()->SetText(text);
        create->OnClickCreate();
        EXPECT_TRUE(create->IsOpen(false)) << text;
    }
}

TEST_F(RaidRoomTest, RoomRowsShowTitleLeaderRaidAndARedLevelAboveThePlayers) {
    UiRaidInfoPopupWindow* list = root->UiRaidInfoPopupWindow();
    ASSERT_NE(list, nullptr);
    list->Open();
    driver.Frames(3);
    EXPECT_EQ(list->State(), UiRaidInfoPopupWindow::STATE_TYPE::EMPTY) << "offline: no rooms";
    NetGetRaidInfoList reply;
    // 25 rooms are more than one page holds, so the count of 20 below proves that the list is cut.
    // The index in each title shows which room a row took.
    for (int i = 0; i < 25; ++i) {
        NetRaidInfo info;
        info.roomId = "room" + std::to_string(i);
        info.attrIdx = 1;
        info.title = "방 " + std::to_string(i);
        info.leaderName = "리더";
        reply.list.push_back(info);
    }
    // Set before the reply is handed over. At level 1, a raid that requires level 2 or more must
    // be shown in red.
    Player().level = 1;
    list->OnGetRaidInfoList(reply);
    EXPECT_EQ(list->State(), UiRaidInfoPopupWindow::STATE_TYPE::NORMAL);
    EXPECT_EQ(list->Controller()->GetDataCount(), 20) << "one page of 20";
    auto views = list->Controller()->ScrollRectEx()->ActiveCellViews();
    // Calling front() on an empty vector is undefined, so the test has to stop here when no row is
    // on screen.
    ASSERT_FALSE(views.empty());
    auto* row = static_cast<UiRaidInfoCellView*>(views.front());
    EXPECT_EQ(row->Title()->Text(), "방 0");
    EXPECT_EQ(row->Leader()->Text(), "리더");
    const auto& raid = TableManager::Instance().RaidTableData()->FindData(1);
    EXPECT_EQ(row->RaidName()->Text(), raid.name);
    const std::string level = std::to_string(raid.required_level);
    // The expected text follows the raid table's own level, so the check holds whether or not raid
    // 1 lies above level 1.
    EXPECT_EQ(row->RequiredLevel()->Text(), raid.required_level > 1 ? "<color=red>" + level + "</color>" : level);
}

} // namespace
