// UserManager local configuration and player cache: the account values of "_GameConfig", the password in
// credential storage, and the per-player cache file.
#include <exception>
#include <nlohmann/json.hpp>
#include <random>

#include "core/save/CredentialStore.h"
#include "core/save/ES3Util.h"
#include "engine/base/Log.h"
#include "player/UserManager.h"
#include "player/extensions/ExtensionsStat.h"
#include "records/NetDataJson.h"

namespace {

// Moves account values and player records between the store and local storage. Account values go
// to the shared configuration, the password to CredentialStore, and records to a file chosen by
// LastPid, encoded by the codecs below. SavePlayerCache writes that file and LoadLastPlayerData
// restores it: it reads all keys into locals, fills the store, then rebuilds the derived state.
// Equip and active-skill slots are raw pointers into the owned lists, so they are saved as copies
// and must be found again after those lists are loaded.
constexpr std::string_view kPasswordKey = "account_pw";

// Records are cached with their fields by name, through the server records' own codec.
template <class T>
struct RecordCodec {
    static std::string Encode(const T& value) { return EncodeNetRecord(value).dump(); }
    // False when the text is not JSON, is not an object, or the record's own decoder refuses it.
    static bool Decode(std::string_view text, T& out) {
        const engine::Result<NetReply> j = NetReply::Parse(text);
        return j && j->Root().IsObject() && DecodeNetRecord(j->Root(), out);
    }
};
template <class T>
struct RecordListCodec {
    static std::string Encode(const std::vector<T>& value) {
        NetJson j = NetJson::array();
        for (const T& v : value) j.push_back(EncodeNetRecord(v));
        return j.dump();
    }
    // One bad element refuses the whole list. `out` is appended to, and on false it may already
    // hold the elements before the bad one, so the caller must not use it then.
    static bool Decode(std::string_view text, std::vector<T>& out) {
        const engine::Result<NetReply> j = NetReply::Parse(text);
        if (!j || !j->Root().IsArray()) return false;
        for (const NetValue e : j->Root().Elements()) {
            T v;
            if (!DecodeNetRecord(e, v)) return false;
            out.push_back(std::move(v));
        }
        return true;
    }
};

} // namespace

// Gives a record type two codecs, one for a single record and one for a list, named for example
// "NetBagData" and "NetBagData[]". It is used outside the unnamed namespace because a template can
// be specialized only in a namespace that encloses it.
#define CACHE_RECORD_CODEC(T)                                                                      \
    template <>                                                                                   \
    struct SaveFileCodec<T> : RecordCodec<T> {                                                    \
        static constexpr std::string_view TypeName = #T;                                          \
    };                                                                                            \
    template <>                                                                                   \
    struct SaveFileCodec<std::vector<T>> : RecordListCodec<T> {                                   \
        static constexpr std::string_view TypeName = #T "[]";                                     \
    };
// A record type newly added to the cache needs its line here, ahead of the first Save or Load that
// uses it.
CACHE_RECORD_CODEC(NetPlayerData)
CACHE_RECORD_CODEC(NetBagData)
CACHE_RECORD_CODEC(NetBenefitData)
CACHE_RECORD_CODEC(NetMasteryData)
CACHE_RECORD_CODEC(NetMonsterCardData)
CACHE_RECORD_CODEC(NetQuestData)
CACHE_RECORD_CODEC(NetDailyQuestData)
CACHE_RECORD_CODEC(NetWeeklyQuestData)
CACHE_RECORD_CODEC(NetSkillData)
CACHE_RECORD_CODEC(NetStageClearData)
CACHE_RECORD_CODEC(NetBattlePassData)
CACHE_RECORD_CODEC(NetCollectionData)
CACHE_RECORD_CODEC(NetPortraitData)
CACHE_RECORD_CODEC(NetBorderData)
CACHE_RECORD_CODEC(NetItemAssembleData)
CACHE_RECORD_CODEC(NetPlayHistoryData)
#undef CACHE_RECORD_CODEC

namespace {

// Copies the records out of their owners, leaving the store untouched. Every entry is
// dereferenced, so the list must hold no null.
template <class T>
std::vector<T> Values(const RecordList<T>& list) {
    std::vector<T> out;
    out.reserve(list.size());
    for (const auto& e : list) out.push_back(*e);
    return out;
}

// Gives each record its own allocation, so pointers to it stay valid when the list grows.
template <class T>
RecordList<T> Owned(std::vector<T> values) {
    RecordList<T> out;
    for (T& v : values) out.push_back(std::make_unique<T>(std::move(v)));
    return out;
}

// An equip or active-skill array is cached as its entries in slot order, an empty slot as an all-zero entry.
template <class T, size_t N>
std::vector<T> SlotValues(const std::array<T*, N>& slots) {
    std::vector<T> out;
    // The filler keeps later slots at their index: {A, null, B} is saved as three entries, and the
    // loaders skip the middle one by its attr_idx of 0.
    for (T* s : slots) out.push_back(s ? *s : T{});
    return out;
}

} // namespace

int64_t UserManager::GetSavedUid() { return ES3Util::LoadConfig<int64_t>("uid"); }
int64_t UserManager::GetSavedUdid() { return ES3Util::LoadConfig<int64_t>("udid"); }
int64_t UserManager::GetSavedLastPid() { return ES3Util::LoadConfig<int64_t>("last_pid"); }
std::string UserManager::GetSavedPw() { return CredentialStore::Read(kPasswordKey); }
void UserManager::SaveUid(int64_t uid) { ES3Util::SaveConfig<int64_t>("uid", uid); }
void UserManager::SaveUdid(int64_t udid) { ES3Util::SaveConfig<int64_t>("udid", udid); }
void UserManager::SaveLastPid(int64_t value) { ES3Util::SaveConfig<int64_t>("last_pid", value); }
void UserManager::SavePw(std::string_view pw) { CredentialStore::Write(kPasswordKey, pw); }

// Writes the configuration only when the value is new. The key is tested first so that a stored
// value is read only where there is one, and a stored 0 is told apart from no entry.
void UserManager::SetUid(int64_t uid) {
    if (!ES3Util::IsContainsConfigKey("uid") || uid != GetSavedUid()) SaveUid(uid);
    Uid = uid;
}
void UserManager::SetPw(std::string_view pw) {
    if (pw != GetSavedPw()) SavePw(pw);
    Pw = std::string(pw);
}
void UserManager::SetUdid(int64_t udid) {
    if (!ES3Util::IsContainsConfigKey("udid") || udid != GetSavedUdid()) SaveUdid(udid);
    Udid = udid;
}
// Later player-file calls use this pid to choose their file, so set it before loading or saving
// per-player values. Unlike SetUid it writes every time.
void UserManager::SetLastPid(int64_t value) {
    LastPid = value;
    SaveLastPid(value);
}
void UserManager::SaveAgree(int32_t agree) { ES3Util::SaveConfig<int32_t>("agree", agree); }
// A missing or unreadable value counts as 0, which InitializeConfig takes as no consent.
int32_t UserManager::LoadAgree() {
    if (!ES3Util::IsContainsConfigKey("agree")) return 0;
    try {
        return ES3Util::LoadConfig<int32_t>("agree");
    } catch (const SaveFileError& e) {
        engine::Log::Error(e.what());
        return 0;
    }
}

// Returns true when the terms must be shown. It writes stored values only; the members Uid, Udid
// and Pw are not set here.
bool UserManager::InitializeConfig() {
    // A password found in the configuration file is moved to credential storage. The key is
    // removed even when its value could not be read, which is only logged.
    if (ES3Util::IsContainsConfigKey("pw")) {
        try {
            SavePw(ES3Util::LoadConfig<std::string>("pw"));
        } catch (const SaveFileError& e) {
            engine::Log::Error(e.what());
        }
        ES3Util::DeleteConfigKey("pw");
    }
    // First run: every account value gets a starting entry. This test has to come before the
    // SaveUid below, since a save to the configuration makes the file exist.
    if (!ES3Util::IsExistConfigFile()) {
        std::random_device device;
        // Both ends are included, so the udid drawn is never 0.
        std::uniform_int_distribution<int64_t> pick(1, 2147483646);
        SaveUid(0);
        SavePw("");
        SaveUdid(pick(device));
        SaveAgree(0);
        return true;
    }
    return LoadAgree() == 0;
}

void UserManager::AddGachaCount(GACHA_TYPE gachaType, int32_t count) {
    const auto i = static_cast<size_t>(gachaType);
    // The cast turns a negative type into a huge index, so this one comparison covers both ends of
    // the array.
    if (i >= RecentGachaCounts.size()) return;
    RecentGachaCounts[i] += count;
    SaveRecentGachaCounts();
}
void UserManager::SetControllerLeft(int32_t value) {
    ControllerLeft = value;
    SaveControllerToggle();
}
// Needs LastPid. A missing key changes nothing, and a list of another length is applied as far as
// both reach: two stored values replace the first two counts and leave the rest.
void UserManager::LoadRecentGachaCounts() {
    if (!ES3Util::IsContainKey(LastPid, "recent_gacha_counts")) return;
    const auto v = ES3Util::LoadPlayerInfo<std::vector<int32_t>>(LastPid, "recent_gacha_counts");
    for (size_t i = 0; i < RecentGachaCounts.size() && i < v.size(); ++i) RecentGachaCounts[i] = v[i];
}
void UserManager::SaveRecentGachaCounts() const {
    ES3Util::SavePlayerInfo(LastPid, "recent_gacha_counts", std::vector<int32_t>(RecentGachaCounts.begin(), RecentGachaCounts.end()));
}
// Without a stored value ControllerLeft stays as it is.
void UserManager::LoadControllerToggle() {
    if (ES3Util::IsContainKey(LastPid, "controller_toggle"))
        ControllerLeft = ES3Util::LoadPlayerInfo<int32_t>(LastPid, "controller_toggle");
}
void UserManager::SaveControllerToggle() const { ES3Util::SavePlayerInfo<int32_t>(LastPid, "controller_toggle", ControllerLeft); }

// Call this and LoadCostumeData before LoadEquipData, which searches the two bags for the entries
// its slots point at.
void UserManager::LoadEquipmentData() {
    SetEquipmentData(ES3Util::LoadPlayerInfo<std::vector<NetBagData>>(LastPid, "equipment_data"));
}
void UserManager::LoadCostumeData() { SetCostumeData(ES3Util::LoadPlayerInfo<std::vector<NetBagData>>(LastPid, "costume_data")); }
void UserManager::LoadActiveSkillData() {
    // Slots refer to the owned skills; a cached slot of a skill no longer owned stays empty.
    const auto v = ES3Util::LoadPlayerInfo<std::vector<NetSkillData>>(LastPid, "active_skill_data");
    // Cleared after the load, so a failed load keeps the old slots, while a short list leaves the
    // remaining slots empty. SkillDatas must already be filled for FindSkillData to find anything.
    ActiveSkillData = {};
    for (size_t i = 0; i < ActiveSkillData.size() && i < v.size(); ++i)
        ActiveSkillData[i] = v[i].attr_idx == 0 ? nullptr : FindSkillData(v[i].attr_idx);
}
void UserManager::LoadEquipData() {
    // Slots must point at entries the store owns: an entry of equal content in the bags, else nothing.
    const auto v = ES3Util::LoadPlayerInfo<std::vector<NetBagData>>(LastPid, "equip_data");
    EquipDatas = {};
    for (size_t i = 0; i < EquipDatas.size() && i < v.size(); ++i) {
        if (v[i].attr_idx == 0) continue;
        // Equipment is searched before costumes, and the test for a slot still empty makes the
        // first match win.
        for (BagList* list : {&EquipmentDatas, &CostumeDatas})
            for (const auto& e : *list)
                if (!EquipDatas[i] && Extensions::Compare(*e, v[i])) EquipDatas[i] = e.get();
    }
}

// The keys must match those LoadLastPlayerData requires. A null player, daily quest or weekly
// quest is not written here, and the load refuses a file in which any of the three is missing.
void UserManager::SavePlayerCache() const {
    // One read and one write of the player file for all of its keys.
    SaveFileBatch cache(ES3Util::PlayerFile(LastPid));
    if (PlayerData) cache.Save("player_data", *PlayerData);
    cache.Save("benefit_data", Values(BenefitDatas));
    cache.Save("equipment_data", Values(EquipmentDatas));
    cache.Save("costume_data", Values(CostumeDatas));
    cache.Save("costume_hide_data", std::vector<int32_t>(CostumeHideFlags.begin(), CostumeHideFlags.end()));
    cache.Save("item_data", Values(ItemDatas));
    cache.Save("token_data", Values(TokenDatas));
    cache.Save("mastery_data", Values(MasteryDatas));
    cache.Save("monster_card_data", Values(MonsterCardDatas));
    cache.Save("quest_data", Values(QuestDatas));
    if (DailyQuestData) cache.Save("daily_quest_data", *DailyQuestData);
    if (WeeklyQuestData) cache.Save("weekly_quest_data", *WeeklyQuestData);
    cache.Save("skill_data", Values(SkillDatas));
    cache.Save("stage_clear_data", Values(StageClearDatas));
    // Slots are written as record copies, since a pointer means nothing in the next run.
    cache.Save("equip_data", SlotValues(EquipDatas));
    cache.Save("active_skill_data", SlotValues(ActiveSkillData));
    cache.Save("battle_pass_data", Values(BattlePassDatas));
    cache.Save("collection_data", Values(CollectionDatas));
    cache.Save("portrait_data", Values(PortraitDatas));
    cache.Save("border_data", Values(BorderDatas));
    cache.Save("item_assemble_data", Values(ItemAssembleDatas));
    cache.Save("play_history_data", Values(PlayHistoryDatas));
    cache.Commit();
}

// Returns true once the store holds the cached records. A SaveFileError at any point before that
// is logged, empties the store and gives false; other exceptions from that part reach the caller.
bool UserManager::LoadLastPlayerData() {
    // Every key is tested and read before the store changes, so a broken cache leaves a clean, empty store.
    try {
        // No stored pid is thrown as a SaveFileError too, so it ends in the same cleanup as a
        // broken file.
        if (!ES3Util::IsContainsConfigKey("last_pid")) throw SaveFileError("no last player is stored");
        const int64_t pid = GetSavedLastPid();
        // The file is read and parsed once for all of its keys.
        const SaveFileSnapshot cache = ES3Util::OpenPlayerInfo(pid);
        // All of these must be present, even if their lists are empty. A key added here makes
        // caches saved without it unusable, and the player then starts empty.
        static constexpr std::string_view required[] = {
            "benefit_data", "equipment_data", "costume_data", "costume_hide_data", "item_data", "token_data",
            "mastery_data", "monster_card_data", "player_data", "quest_data", "daily_quest_data", "weekly_quest_data",
            "skill_data", "stage_clear_data", "equip_data", "active_skill_data", "battle_pass_data", "collection_data",
            "portrait_data", "border_data", "item_assemble_data", "play_history_data"};
        for (std::string_view key : required)
            if (!cache.Contains(key)) throw SaveFileError("the player cache lacks \"" + std::string(key) + "\"");
        auto benefits = cache.Load<std::vector<NetBenefitData>>("benefit_data");
        auto equipment = cache.Load<std::vector<NetBagData>>("equipment_data");
        auto costumes = cache.Load<std::vector<NetBagData>>("costume_data");
        auto hide = cache.Load<std::vector<int32_t>>("costume_hide_data");
        auto items = cache.Load<std::vector<NetBagData>>("item_data");
        auto tokens = cache.Load<std::vector<NetBagData>>("token_data");
        auto masteries = cache.Load<std::vector<NetMasteryData>>("mastery_data");
        auto cards = cache.Load<std::vector<NetMonsterCardData>>("monster_card_data");
        auto player = cache.Load<NetPlayerData>("player_data");
        auto quests = cache.Load<std::vector<NetQuestData>>("quest_data");
        auto daily = cache.Load<NetDailyQuestData>("daily_quest_data");
        auto weekly = cache.Load<NetWeeklyQuestData>("weekly_quest_data");
        auto skills = cache.Load<std::vector<NetSkillData>>("skill_data");
        auto clears = cache.Load<std::vector<NetStageClearData>>("stage_clear_data");
        // The results of these two reads are dropped: they only prove that the keys can be read.
        // The slots themselves are rebuilt further down by ApplyEquipData and
        // ApplyActiveSkillData.
        cache.Load<std::vector<NetBagData>>("equip_data");
        cache.Load<std::vector<NetSkillData>>("active_skill_data");
        auto passes = cache.Load<std::vector<NetBattlePassData>>("battle_pass_data");
        auto collections = cache.Load<std::vector<NetCollectionData>>("collection_data");
        auto portraits = cache.Load<std::vector<NetPortraitData>>("portrait_data");
        auto borders = cache.Load<std::vector<NetBorderData>>("border_data");
        auto assembles = cache.Load<std::vector<NetItemAssembleData>>("item_assemble_data");
        auto history = cache.Load<std::vector<NetPlayHistoryData>>("play_history_data");

        // The store changes from here on. The pid stayed in a local until now so that a failed
        // read does not switch LastPid to a player whose data was not loaded.
        LastPid = pid;
        SetBenefitData(std::move(benefits));
        SetEquipmentData(std::move(equipment));
        SetCostumeData(std::move(costumes));
        // Flags missing from a shorter stored list become 0, not hidden: a stored {1} hides type 0
        // alone.
        for (size_t i = 0; i < CostumeHideFlags.size(); ++i) CostumeHideFlags[i] = i < hide.size() ? hide[i] : 0;
        SetItemData(std::move(items));
        SetTokenData(std::move(tokens));
        SetMasteryData(std::move(masteries));
        SetMonsterCardData(std::move(cards));
        SetPlayerData(player);
        SetQuestData(std::move(quests));
        SetDailyQuestData(daily);
        SetWeeklyQuestData(weekly);
        SetSkillData(std::move(skills));
        // Kept in stored order, not re-sorted.
        StageClearDatas = Owned(std::move(clears));
        SetBattlePassData(std::move(passes));
        SetCollectionData(std::move(collections));
        SetPortraitData(std::move(portraits));
        SetBorderData(std::move(borders));
        SetItemAssembleData(std::move(assembles));
        SetPlayHistoryData(std::move(history));
    } catch (const SaveFileError& e) {
        engine::Log::Error(std::string("LoadLastPlayerData: no usable player cache, starting empty: ") + e.what());
        // Also drops what the store held before the call, so a failed load cannot leave an earlier
        // player's records in place.
        ClearPlayerState();
        return false;
    }
    // The slots, active skills and hide flags are rebuilt from the loaded record.
    for (auto step : {&UserManager::ApplyEquipData, &UserManager::ApplyActiveSkillData, &UserManager::ApplyCostumeHideOption,
                      &UserManager::ApplyCollectionData, &UserManager::ApplyPlayerStat, &UserManager::ApplyAchieveData,
                      &UserManager::ApplyGuildData}) {
        // Each step has its own try, so one failure does not stop the later ones. The order
        // matters: worn equipment, active skills and collections are put in place before
        // ApplyPlayerStat builds the stat sheet from them.
        try {
            (this->*step)();
        } catch (const std::exception& e) {
            engine::Log::Exception(e, "LoadLastPlayerData");
        }
    }
    // Comes after the equip slots are restored, and is guarded apart from the steps above so that
    // a failure in the player's look costs nothing else.
    try {
        RebuildCostumeHandler();
        // The hide options were read with the record; the new layer set keeps them.
        for (size_t type = 0; type < CostumeHideFlags.size(); ++type)
            if (CostumeHideFlags[type] == 1) CostumeHandler.SetHideCostume(static_cast<COSTUME_EQUIP_TYPE>(type), true);
    } catch (const std::exception& e) {
        engine::Log::Exception(e, "LoadLastPlayerData");
    }
    // Also reached when rebuild steps failed and were logged: true vouches for the records, not
    // for every derived value.
    return true;
}
