// UserManager snapshot: every setter of the full player data, then the apply sequence: slots, collections, hide
// flags, stats, the quest and pass state, and the guild.
#include <vector>

#include "engine/base/Log.h"
#include "records/NetFullPlayerData.h"
#include "player/UserManager.h"
#include "player/battlepass/BattlePassManager.h"
#include "player/notices/PlayerNotices.h"
#include "player/quest/QuestManager.h"
#include "player/quest/QuestUtil.h"

// Loads a full player snapshot into the store and derives the working state from it. The setters
// take over every list first and ApplyAll runs last, because its steps read what they stored. The
// lists are moved out, so the caller must not rely on their contents afterwards. The quest and
// pass managers are then handed pointers to records that the store still owns.
void UserManager::ApplySnapshot(NetFullPlayerData&& s) {
    SetPlayerData(s.player);
    SetStageClearData(std::move(s.stageClearList));
    SetItemData(std::move(s.itemList));
    SetEquipmentData(std::move(s.equipmentList));
    SetCostumeData(std::move(s.costumeList));
    SetTokenData(std::move(s.tokenList));
    SetSkillData(std::move(s.skillList));
    SetMasteryData(std::move(s.masteryList));
    SetMonsterCardData(std::move(s.monsterCardList));
    SetQuestData(std::move(s.questList));
    SetDailyQuestData(s.dailyQuest);
    SetWeeklyQuestData(s.weeklyQuest);
    SetBenefitData(std::move(s.benefitList));
    SetBattlePassData(std::move(s.battlePassList));
    SetCollectionData(std::move(s.collectionList));
    SetBorderData(std::move(s.borderList));
    SetPortraitData(std::move(s.portraitList));
    SetItemAssembleData(std::move(s.itemAssembleList));
    SetPlayHistoryData(std::move(s.playHistoryList));
    ApplyAll();
}

// Collections are applied before the stats, so fresh handlers are in place when ApplyPlayerStat
// runs. After a failed step, the later ones work with whatever state it left behind.
void UserManager::ApplyAll() {
    // A step that fails (a table row the tables lack) is logged and the sequence goes on.
    engine::Log::Guarded("ApplyEquipData", [this] { ApplyEquipData(); });
    engine::Log::Guarded("ApplyActiveSkillData", [this] { ApplyActiveSkillData(); });
    engine::Log::Guarded("ApplyCollectionData", [this] { ApplyCollectionData(); });
    engine::Log::Guarded("ApplyCostumeHideOption", [this] { ApplyCostumeHideOption(); });
    engine::Log::Guarded("ApplyPlayerStat", [this] { ApplyPlayerStat(); });
    engine::Log::Guarded("ApplyAchieveData", [this] { ApplyAchieveData(); });
    engine::Log::Guarded("ApplyGuildData", [this] { ApplyGuildData(); });
}

// Each handler is filled completely before it replaces the old one, so a failure halfway leaves
// the previous handler in use. The two are swapped separately: if the cards fail, the new costume
// handler stays beside the old card handler.
void UserManager::ApplyCollectionData() {
    auto costumes = std::make_unique<CollectionHandler>(COLLECTION_TYPE::COSTUME);
    std::vector<const NetCollectionData*> owned;
    for (const auto& c : CollectionDatas) owned.push_back(c.get());
    costumes->SetCollecionData(owned);
    costumes->InitCompleteGroup();
    CostumeCollectionHandler = std::move(costumes);

    auto cards = std::make_unique<CollectionHandler>(COLLECTION_TYPE::MONSTERCARD);
    std::vector<const NetMonsterCardData*> registered;
    for (const auto& c : MonsterCardDatas) registered.push_back(c.get());
    cards->SetCardData(registered);
    cards->InitCompleteGroup();
    CardCollectionHandler = std::move(cards);
}

namespace {
// The result borrows: its pointers hold only while the list keeps those records, though the
// returned vector itself may be dropped.
template <class T>
std::vector<const T*> View(const RecordList<T>& list) {
    std::vector<const T*> out;
    out.reserve(list.size());
    for (const auto& entry : list) out.push_back(entry.get());
    return out;
}
} // namespace

void UserManager::ApplyAchieveData() {
    ApplyQuestData();
    ApplyBattlePass();
    // The level is reported last because ApplyQuestData creates the QuestManager and hands it the
    // quest records.
    if (PlayerData) QuestUtil::UpdateQuestProgress(QUEST_TYPE::PLAYER_LEVEL, PlayerData->level, 0);
}

void UserManager::ApplyQuestData() {
    // Stale periods are reset before the hand-over, so the manager starts from current records.
    // The test is for inequality: a stored week 10 is reset in week 11, and so is a stored week
    // 12.
    if (WeeklyQuestData && WeeklyQuestData->week_count != UserUtil::GetWeekCount()) ResetWeeklyQueset();
    if (DailyQuestData && DailyQuestData->day_count != UserUtil::GetDayCount()) ResetDailyQuest();
    // Made with the first loaded player: its creation lays out the quests of the loaded tables from the clock.
    QuestManager::CreateInstance();
    QuestManager& quests = QuestManager::Instance();
    if (WeeklyQuestData) quests.SetWeeklyQuestData(*WeeklyQuestData);
    if (DailyQuestData) quests.SetDailyQuestData(*DailyQuestData);
    quests.SetQuestData(View(QuestDatas));
    quests.SetPlayerHistoryData(View(PlayHistoryDatas));
    quests.SetStageClearData(View(StageClearDatas));
    quests.SetMasteryData(View(MasteryDatas));
    quests.SetSkillData(View(SkillDatas));
}

void UserManager::ApplyBattlePass() {
    BattlePassManager& passes = BattlePassManager::Instance();
    // The pass manager takes pointers to non-const records, so View, which yields const ones,
    // cannot serve here.
    std::vector<NetBattlePassData*> datas;
    datas.reserve(BattlePassDatas.size());
    for (const auto& entry : BattlePassDatas) datas.push_back(entry.get());
    passes.SetBattlePassData(datas);
    passes.Initialize();
    passes.SetStageClearData(View(StageClearDatas));
    if (PlayerData) passes.SetPlayerData(*PlayerData);
    // Asked only after the passes, stage clears and player have been handed over, so the badge
    // reflects the loaded progress.
    if (QuestUtil::IsAnyCompletePassStep()) PlayerNotices::Get().AddBadge(UI_NOTIFICATION_TYPE::EVENT_BATTLEPASS, 1);
}

// The leading :: is needed because the member of the same name hides the type inside the class.
void UserManager::ApplyGuildData() { GuildHandler = std::make_unique<::GuildHandler>(); }
