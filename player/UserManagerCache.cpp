// UserManager player cache: the last player restored from its cache file, then the slots, collections, stats, quest
// state and look rebuilt from it.
#include <exception>
#include <functional>

#include "core/save/ES3Util.h"
#include "engine/base/Log.h"
#include "player/UserManager.h"

bool UserManager::LoadLastPlayerData() {
    // Every key is tested and read before the store changes, so a broken cache leaves a clean, empty store.
    try {
        PlayerCacheFile cache = ReadLastPlayerCache();
        LastPid = cache.Pid;
        SetBenefitData(std::move(cache.Data.benefitList));
        SetEquipmentData(std::move(cache.Data.equipmentList));
        SetCostumeData(std::move(cache.Data.costumeList));
        const std::vector<int32_t>& hide = cache.CostumeHide;
        for (size_t i = 0; i < CostumeHideFlags.size(); ++i) CostumeHideFlags[i] = i < hide.size() ? hide[i] : 0;
        SetItemData(std::move(cache.Data.itemList));
        SetTokenData(std::move(cache.Data.tokenList));
        SetMasteryData(std::move(cache.Data.masteryList));
        SetMonsterCardData(std::move(cache.Data.monsterCardList));
        SetPlayerData(cache.Data.player);
        SetQuestData(std::move(cache.Data.questList));
        SetDailyQuestData(cache.Data.dailyQuest);
        SetWeeklyQuestData(cache.Data.weeklyQuest);
        SetSkillData(std::move(cache.Data.skillList));
        // Kept in stored order, not re-sorted.
        StageClearDatas = OwnEach(std::move(cache.Data.stageClearList));
        SetBattlePassData(std::move(cache.Data.battlePassList));
        SetCollectionData(std::move(cache.Data.collectionList));
        SetPortraitData(std::move(cache.Data.portraitList));
        SetBorderData(std::move(cache.Data.borderList));
        SetItemAssembleData(std::move(cache.Data.itemAssembleList));
        SetPlayHistoryData(std::move(cache.Data.playHistoryList));
    } catch (const SaveFileError& e) {
        engine::Log::Error(std::string("LoadLastPlayerData: no usable player cache, starting empty: ") + e.what());
        ClearPlayerState();
        return false;
    }
    // The slots, active skills and hide flags are rebuilt from the loaded record.
    const std::function<void()> steps[] = {
        [this] { ApplyEquipData(); },         [this] { ApplyActiveSkillData(); }, [this] { ApplyCostumeHideOption(); },
        [this] { ApplyCollectionData(); },    [this] { ApplyPlayerStat(); },      [this] { ApplyAchieveData(); },
        [this] { ApplyGuildData(); },
    };
    for (const auto& step : steps) engine::Log::Guarded("LoadLastPlayerData", step);
    engine::Log::Guarded("LoadLastPlayerData", [this] {
        RebuildCostumeHandler();
        // The hide options were read with the record; the new layer set keeps them.
        for (size_t type = 0; type < CostumeHideFlags.size(); ++type)
            if (CostumeHideFlags[type] == 1) CostumeHandler.SetHideCostume(static_cast<COSTUME_EQUIP_TYPE>(type), true);
    });
    return true;
}
