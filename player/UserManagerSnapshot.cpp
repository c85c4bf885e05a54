// UserManager snapshot: the setters of the full player data, the apply sequence and the repeat quest records.
#include <algorithm>
#include <exception>

#include "core/extensions/Extensions.h"
#include "engine/base/Log.h"
#include "player/PlayerNotices.h"
#include "player/UserManager.h"
#include "player/battlepass/BattlePassManager.h"
#include "player/quest/QuestManager.h"
#include "player/quest/QuestUtil.h"
#include "records/NetFullPlayerData.h"

namespace {

template <class T>
RecordList<T> Own(std::vector<T>&& values) {
    RecordList<T> out;
    out.reserve(values.size());
    for (T& v : values) out.push_back(std::make_unique<T>(std::move(v)));
    return out;
}

} // namespace

void UserManager::SetPlayerData(const NetPlayerData& value) { PlayerData = std::make_unique<NetPlayerData>(value); }

void UserManager::SetStageClearData(std::vector<NetStageClearData> value) {
    std::stable_sort(value.begin(), value.end(),
                     [](const NetStageClearData& a, const NetStageClearData& b) { return a.time_stamp < b.time_stamp; });
    StageClearDatas = Own(std::move(value));
}

// A replaced bag list takes the slots and marks that point into it along: nothing keeps pointing at a freed entry.
void UserManager::SetItemData(std::vector<NetBagData> value) {
    RemoveMarksOf(BAG_TYPE::ITEM);
    ItemDatas = Own(std::move(value));
}
void UserManager::SetEquipmentData(std::vector<NetBagData> value) {
    RemoveMarksOf(BAG_TYPE::EQUIPMENT);
    for (auto& slot : EquipDatas)
        if (slot && std::any_of(EquipmentDatas.begin(), EquipmentDatas.end(), [&](const auto& e) { return e.get() == slot; }))
            slot = nullptr;
    for (const auto& e : EquipmentDatas) PlayerStats.RemoveStats(e.get());
    EquipmentDatas = Own(std::move(value));
}
void UserManager::SetCostumeData(std::vector<NetBagData> value) {
    RemoveMarksOf(BAG_TYPE::COSTUME);
    for (auto& slot : EquipDatas)
        if (slot && std::any_of(CostumeDatas.begin(), CostumeDatas.end(), [&](const auto& e) { return e.get() == slot; }))
            slot = nullptr;
    for (const auto& e : CostumeDatas) PlayerStats.RemoveStats(e.get());
    CostumeDatas = Own(std::move(value));
}
void UserManager::SetTokenData(std::vector<NetBagData> value) {
    RemoveMarksOf(BAG_TYPE::TOKEN);
    TokenDatas = Own(std::move(value));
}
void UserManager::SetSkillData(std::vector<NetSkillData> value) {
    ActiveSkillData = {};
    _ingameSkillMade = false;
    _ingameSkillDatas = {};
    for (const auto& s : SkillDatas) PlayerStats.RemoveStats(s.get());
    SkillDatas = Own(std::move(value));
    _isDirtyBattlePoint = false;
}
void UserManager::SetMasteryData(std::vector<NetMasteryData> value) {
    for (const auto& m : MasteryDatas) PlayerStats.RemoveStats(m.get());
    MasteryDatas = Own(std::move(value));
}
void UserManager::SetMonsterCardData(std::vector<NetMonsterCardData> value) { MonsterCardDatas = Own(std::move(value)); }
void UserManager::SetQuestData(std::vector<NetQuestData> value) { QuestDatas = Own(std::move(value)); }
void UserManager::SetDailyQuestData(const NetDailyQuestData& value) { DailyQuestData = std::make_unique<NetDailyQuestData>(value); }
void UserManager::SetWeeklyQuestData(const NetWeeklyQuestData& value) {
    WeeklyQuestData = std::make_unique<NetWeeklyQuestData>(value);
}
void UserManager::SetBenefitData(std::vector<NetBenefitData> value) { BenefitDatas = Own(std::move(value)); }
void UserManager::SetBattlePassData(std::vector<NetBattlePassData> value) { BattlePassDatas = Own(std::move(value)); }
void UserManager::SetCollectionData(std::vector<NetCollectionData> value) { CollectionDatas = Own(std::move(value)); }
void UserManager::SetBorderData(std::vector<NetBorderData> value) { BorderDatas = Own(std::move(value)); }
void UserManager::SetPortraitData(std::vector<NetPortraitData> value) { PortraitDatas = Own(std::move(value)); }
void UserManager::SetItemAssembleData(std::vector<NetItemAssembleData> value) { ItemAssembleDatas = Own(std::move(value)); }
void UserManager::SetPlayHistoryData(std::vector<NetPlayHistoryData> value) { PlayHistoryDatas = Own(std::move(value)); }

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

void UserManager::ApplyEquipData() {
    EquipDatas = {};
    const NetPlayerData& p = *PlayerData;
    const std::array<int64_t, 18> serials{p.equip_serial_0,  p.equip_serial_1,  p.equip_serial_2,  p.equip_serial_3,
                                          p.equip_serial_4,  p.equip_serial_5,  p.equip_serial_6,  p.equip_serial_7,
                                          p.equip_serial_8,  p.equip_serial_9,  p.equip_serial_10, p.equip_serial_11,
                                          p.equip_serial_12, p.equip_serial_13, p.equip_serial_14, p.equip_serial_15,
                                          p.equip_serial_16, p.equip_serial_17};
    for (size_t slot = 0; slot < serials.size(); ++slot) {
        const bool costume = slot >= static_cast<size_t>(EQUIP_SLOT_TYPE::LOOK_MAIN_HAND) &&
                             slot <= static_cast<size_t>(EQUIP_SLOT_TYPE::FACE_DOWN);
        EquipDatas[slot] = costume ? FindCostumeData(serials[slot]) : FindEquipmentData(serials[slot]);
    }
    RebuildCostumeHandler();
    OnChangeEquipDatas();
}

void UserManager::ApplyActiveSkillData() {
    ActiveSkillData = {};
    const std::array<int64_t, ACTIVE_SKILL_SLOT_COUNT> ids{PlayerData->active_skill_idx_0, PlayerData->active_skill_idx_1,
                                                          PlayerData->active_skill_idx_2, PlayerData->active_skill_idx_3};
    for (size_t i = 0; i < ids.size(); ++i) ActiveSkillData[i] = ids[i] == 0 ? nullptr : FindSkillData(ids[i]);
    _isDirtyBattlePoint = false;
}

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

void UserManager::ApplyCostumeHideOption() {
    CostumeHideFlags = {};
    const NetPlayerData& p = *PlayerData;
    const std::pair<COSTUME_EQUIP_TYPE, int32_t> flags[] = {
        {COSTUME_EQUIP_TYPE::BODY, p.hide_look_body},           {COSTUME_EQUIP_TYPE::CAPE, p.hide_look_cape},
        {COSTUME_EQUIP_TYPE::CHEST, p.hide_look_chest},         {COSTUME_EQUIP_TYPE::MAKEUP, p.hide_look_face},
        {COSTUME_EQUIP_TYPE::HAIR, p.hide_look_hair},           {COSTUME_EQUIP_TYPE::HEAD, p.hide_look_head},
        {COSTUME_EQUIP_TYPE::ONE_HAND, p.hide_look_main_hand},  {COSTUME_EQUIP_TYPE::TWO_HAND, p.hide_look_main_hand},
        {COSTUME_EQUIP_TYPE::SUB_HAND, p.hide_look_sub_hand},
    };
    for (const auto& [type, flag] : flags) {
        CostumeHideFlags[static_cast<size_t>(type)] = flag;
        if (flag == 1) CostumeHandler.SetHideCostume(type, true);
    }
}

namespace {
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
    if (PlayerData) QuestUtil::UpdateQuestProgress(QUEST_TYPE::PLAYER_LEVEL, PlayerData->level, 0);
}

void UserManager::ApplyQuestData() {
    if (WeeklyQuestData && WeeklyQuestData->week_count != UserUtil::GetWeekCount()) ResetWeeklyQueset();
    if (DailyQuestData && DailyQuestData->day_count != UserUtil::GetDayCount()) ResetDailyQuest();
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
    std::vector<NetBattlePassData*> datas;
    datas.reserve(BattlePassDatas.size());
    for (const auto& entry : BattlePassDatas) datas.push_back(entry.get());
    passes.SetBattlePassData(datas);
    passes.Initialize();
    passes.SetStageClearData(View(StageClearDatas));
    if (PlayerData) passes.SetPlayerData(*PlayerData);
    if (QuestUtil::IsAnyCompletePassStep()) PlayerNotices::Get().AddBadge(UI_NOTIFICATION_TYPE::EVENT_BATTLEPASS, 1);
}

void UserManager::ApplyGuildData() { GuildHandler = std::make_unique<::GuildHandler>(); }

namespace {
template <class Q>
void ZeroSteps(Q& q) {
    q.reward_count = 0;
#define ZERO_STEP(N) q.progress_##N = 0; q.complete_##N = 0;
    ZERO_STEP(1) ZERO_STEP(2) ZERO_STEP(3) ZERO_STEP(4) ZERO_STEP(5)
    ZERO_STEP(6) ZERO_STEP(7) ZERO_STEP(8) ZERO_STEP(9) ZERO_STEP(10)
#undef ZERO_STEP
}
template <class Q>
void SetStep(Q& q, int32_t step, int32_t progress, bool isComplete) {
    const int32_t c = isComplete ? 1 : 0;
    switch (step) {
#define SET_STEP(N) case N: q.progress_##N = progress; q.complete_##N = c; break;
        SET_STEP(1) SET_STEP(2) SET_STEP(3) SET_STEP(4) SET_STEP(5)
        SET_STEP(6) SET_STEP(7) SET_STEP(8) SET_STEP(9) SET_STEP(10)
#undef SET_STEP
    default: break;
    }
}
} // namespace

void UserManager::ResetDailyQuest() {
    if (!DailyQuestData) DailyQuestData = std::make_unique<NetDailyQuestData>();
    DailyQuestData->day_count = UserUtil::GetDayCount();
    ZeroSteps(*DailyQuestData);
}
void UserManager::ResetWeeklyQueset() {
    if (!WeeklyQuestData) WeeklyQuestData = std::make_unique<NetWeeklyQuestData>();
    WeeklyQuestData->week_count = UserUtil::GetWeekCount();
    ZeroSteps(*WeeklyQuestData);
}
void UserManager::SetDailyQuestData(DAILY_QUEST_STEP_TYPE step, int32_t progress, bool isComplete) {
    if (DailyQuestData) SetStep(*DailyQuestData, static_cast<int32_t>(step), progress, isComplete);
}
void UserManager::SetWeeklyQuestData(WEEKLY_QUEST_STEP_TYPE step, int32_t progress, bool isComplete) {
    if (WeeklyQuestData) SetStep(*WeeklyQuestData, static_cast<int32_t>(step), progress, isComplete);
}
