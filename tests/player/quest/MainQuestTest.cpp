// Main quests: which rows an event reaches, the offered list, the flush and the claim.
#include <gtest/gtest.h>

#include "player/quest/QuestUtil.h"
#include "tests/support/ProgressFixture.h"

namespace {

using RT = RECORD_TYPE;
using Pairs = std::vector<std::pair<int, int>>;

// Sample table: group 1 = ten STAGE_CLEAR rows (stages 3, 6, 9 ...); group 2 = PLAYER_LEVEL rows waiting for
// group 1 at sequence 2; group 3 = EQUIP_ENHANCE_TRY, GACHA_TRY, ITEM_HAVE, MIX_EQUIP_TRY.
class MainQuestTest : public ProgressFixture {
protected:
    // The final Take discards whatever records the start and the load left behind, so each test
    // sees just the records it causes itself.
    void SetUp() override {
        ProgressFixture::SetUp();
        StartPlayer(Utc(2024, 3, 1), Utc(2024, 3, 5, 12));
        LoadProgress();
        Take();
    }
    // Each pair is a quest group and the sequence currently offered in it.
    static Pairs Offered() {
        Pairs list;
        QuestManager::Instance().GetMainQuestList(list);
        return list;
    }
};

// An event walks a group's rows from the current one and stops at the first row of another type.
// Rows it passes count even when they are not offered yet.
TEST_F(MainQuestTest, EveryReachedRowCountsAndAWalkStopsAtAnotherType) {
    QuestManager& quests = QuestManager::Instance();
    EXPECT_EQ(Offered(), (Pairs{{1, 1}, {3, 1}})) << "group 2 waits for group 1";

    // Stage 6 is the second row of group 1, since its rows ask for stages 3, 6, 9 and so on. That
    // row completes while row 1, which wants stage 3, stays open.
    QuestUtil::AddQuestProgress(QUEST_TYPE::STAGE_CLEAR, 1, 6);
    EXPECT_TRUE(quests.IsCompleteQuest(1, 2)) << "a later quest of the chain completes before it is offered";
    EXPECT_FALSE(quests.IsCompleteQuest(1, 1));

    // GACHA_TRY is row 2 of group 3, but the walk begins at the EQUIP_ENHANCE_TRY row and ends
    // there, so row 2 stays at 0.
    QuestUtil::UpdateQuestProgress(QUEST_TYPE::GACHA_TRY, 5, 0);
    EXPECT_EQ(quests.GetMainQuestProcess(3, 2), 0) << "group 3 starts with another type";

    // Group 2 is not offered yet still collects progress. The later value 3 is below the stored 7
    // and is ignored.
    QuestUtil::UpdateQuestProgress(QUEST_TYPE::PLAYER_LEVEL, 7, 0);
    QuestUtil::UpdateQuestProgress(QUEST_TYPE::PLAYER_LEVEL, 3, 0);
    EXPECT_EQ(quests.GetMainQuestProcess(2, 1), 7) << "absolute values never lower progress";
    EXPECT_TRUE(quests.IsCompleteQuest(2, 1));
    EXPECT_FALSE(quests.IsCompleteQuest(2, 2));
    EXPECT_EQ(quests.GetMainQuestProcess(9, 1), QuestManager::INVAILD_VALUE);
    EXPECT_TRUE(Take().empty()) << "events alone report nothing";
}

// Event pass steps follow the same walking rule. Step 3 asks for the player level but sits behind
// two STAGE_CLEAR steps, so a level event of 12 does not reach it.
TEST_F(MainQuestTest, EventPassStepWalkStopsAtTheFirstOtherType) {
    // Steps of event pass 101: STAGE_CLEAR, STAGE_CLEAR, PLAYER_LEVEL, ...
    QuestUtil::AddQuestProgress(QUEST_TYPE::STAGE_CLEAR, 1, 10);
    EXPECT_EQ(QuestUtil::GetEventBattlePassProgress(101, 2), 1);
    QuestUtil::UpdateQuestProgress(QUEST_TYPE::PLAYER_LEVEL, 12, 0);
    EXPECT_EQ(QuestUtil::GetEventBattlePassProgress(101, 3), 1) << "loaded from the record's level 1, not walked";
}

TEST_F(MainQuestTest, ClaimFlushAndFinishedGroups) {
    UserManager& store = UserManager::Instance();
    // Both clears and the level come before any claim, so rows 1 and 2 of group 1 and row 1 of
    // group 2 already hold progress when the claim moves the groups on.
    QuestUtil::AddQuestProgress(QUEST_TYPE::STAGE_CLEAR, 1, 3);
    QuestUtil::AddQuestProgress(QUEST_TYPE::STAGE_CLEAR, 1, 6);
    QuestUtil::UpdateQuestProgress(QUEST_TYPE::PLAYER_LEVEL, 7, 0);
    const int64_t diamonds = store.PlayerData->diamond;

    QuestUtil::RewardMainQuest(1, 1);
    auto records = Take();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].Kind, RT::REWARD_MAIN_QUEST);
    EXPECT_EQ(records[0].Fields, (std::vector<uint32_t>{1, 1}));
    EXPECT_EQ(store.PlayerData->diamond, diamonds + 10);
    // Claiming row 1 moves group 1 to sequence 2, which is also the condition that opens group 2.
    EXPECT_EQ(Offered(), (Pairs{{1, 2}, {2, 1}, {3, 1}}));

    // The flush reports offered quests whose progress is not stored yet: quest (1, 2) with 1 from
    // stage 6 and quest (2, 1) with level 7. Group 3 has no progress, so it gets a store entry but
    // no record.
    QuestUtil::SendMainQuestProgressRecord();
    records = Take();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].Fields, (std::vector<uint32_t>{1, 2, 1}));
    EXPECT_EQ(records[1].Fields, (std::vector<uint32_t>{2, 1, 7}));
    EXPECT_EQ(store.QuestDatas.size(), 3u) << "an entry for every offered quest, none for others";
    QuestUtil::SendMainQuestProgressRecord();
    EXPECT_TRUE(Take().empty());

    // A snapshot where group 3 went past its last row: it is finished and no longer offered or flushed.
    store.AddQuestData(3, 5);
    // These are borrowed pointers; the store keeps owning the entries and must hold them while
    // SetQuestData reads the list.
    std::vector<const NetQuestData*> mains;
    for (const auto& q : store.QuestDatas) mains.push_back(q.get());
    QuestManager::Instance().SetQuestData(mains);
    EXPECT_TRUE(QuestManager::Instance().IsMaxMainQuestSequence(3, 5));
    for (const auto& pair : Offered()) EXPECT_NE(pair.first, 3);
}

// Stage 9 belongs to the third row of group 1, so a loaded clear marks sequence 3 and leaves
// sequence 1 at 0.
TEST_F(MainQuestTest, StageClearsMarkTheFirstMatchingEntry) {
    NetStageClearData clear;
    clear.attr_idx = 9;
    QuestManager::Instance().SetStageClearData({&clear});
    EXPECT_EQ(QuestManager::Instance().GetMainQuestProcess(1, 3), 1);
    EXPECT_EQ(QuestManager::Instance().GetMainQuestProcess(1, 1), 0);
}

// A count of 1 is left out of the stage text, while 3 is written into it. An unknown stage still
// yields a text with an empty name, but an unknown item or the type NONE yields no value at all.
TEST_F(MainQuestTest, QuestTexts) {
    EXPECT_EQ(QuestUtil::GetQuestTypeText(QUEST_TYPE::STAGE_CLEAR, 1, 2, 0), "1-2 평원 클리어.");
    EXPECT_EQ(QuestUtil::GetQuestTypeText(QUEST_TYPE::STAGE_CLEAR, 3, 2, 0), "1-2 평원 3 번 클리어.");
    EXPECT_EQ(QuestUtil::GetQuestTypeText(QUEST_TYPE::STAGE_CLEAR, 1, 99999, 0), " 클리어.") << "no such stage";
    EXPECT_EQ(QuestUtil::GetQuestTypeText(QUEST_TYPE::MIX_EQUIP_TRY, 4, 0, 0), "장비 합성 4 번  시도.");
    EXPECT_EQ(QuestUtil::GetQuestTypeText(QUEST_TYPE::BIND_ACCOUNT, 0, 0, 0), "계정을 연동하세요");
    EXPECT_FALSE(QuestUtil::GetQuestTypeText(QUEST_TYPE::NONE, 1, 0, 0).has_value());
    EXPECT_FALSE(QuestUtil::GetQuestTypeText(QUEST_TYPE::ITEM_HAVE, 1, 99999, 0).has_value());
}

} // namespace
