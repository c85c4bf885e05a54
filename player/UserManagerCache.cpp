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
        SetBenefitData(std::move(cache.Benefits));
        SetEquipmentData(std::move(cache.Equipment));
        SetCostumeData(std::move(cache.Costumes));
        const std::vector<int32_t>& hide = cache.CostumeHide;
        for (size_t i = 0; i < CostumeHideFlags.size(); ++i) CostumeHideFlags[i] = i < hide.size() ? hide[i] : 0;
        SetItemData(std::move(cache.Items));
        SetTokenData(std::move(cache.Tokens));
        SetMasteryData(std::move(cache.Masteries));
        SetMonsterCardData(std::move(cache.Cards));
        SetPlayerData(cache.Player);
        SetQuestData(std::move(cache.Quests));
        SetDailyQuestData(cache.Daily);
        SetWeeklyQuestData(cache.Weekly);
        SetSkillData(std::move(cache.Skills));
        // Kept in stored order, not re-sorted.
        StageClearDatas = OwnEach(std::move(cache.Clears));
        SetBattlePassData(std::move(cache.Passes));
        SetCollectionData(std::move(cache.Collections));
        SetPortraitData(std::move(cache.Portraits));
        SetBorderData(std::move(cache.Borders));
        SetItemAssembleData(std::move(cache.Assembles));
        SetPlayHistoryData(std::move(cache.History));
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
    for (const auto& step : steps) {
        try {
            step();
        } catch (const std::exception& e) {
            engine::Log::Exception(e, "LoadLastPlayerData");
        }
    }
    try {
        RebuildCostumeHandler();
        // The hide options were read with the record; the new layer set keeps them.
        for (size_t type = 0; type < CostumeHideFlags.size(); ++type)
            if (CostumeHideFlags[type] == 1) CostumeHandler.SetHideCostume(static_cast<COSTUME_EQUIP_TYPE>(type), true);
    } catch (const std::exception& e) {
        engine::Log::Exception(e, "LoadLastPlayerData");
    }
    return true;
}
