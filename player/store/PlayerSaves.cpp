// PlayerSaves: the account values of "_GameConfig", the password in credential storage, the records' save count and
// the per-player cache file.
#include "player/store/PlayerSaves.h"

#include <nlohmann/json.hpp>
#include <random>

#include "core/save/CredentialStore.h"
#include "core/save/ES3Util.h"
#include "engine/base/Log.h"
#include "records/NetDataJson.h"
#include "player/store/BagEntry.h"
#include "player/store/PlayerAccount.h"
#include "player/store/PlayerBags.h"
#include "player/store/PlayerLoadout.h"
#include "player/store/PlayerSnapshot.h"

namespace {

// Keeps the player's local data in three places: small account values in the config, the password
// in the credential store, and the remaining values in a player file chosen by pid. Records pass
// through JSON codecs and are stored by value, so slots lose their pointers on saving and are
// matched to owned entries again on loading. The bags and skills therefore have to be filled
// before the slots are loaded. SavePlayerCache and ReadLastPlayerCache share one set of keys, and
// the latter hands back the data without changing the store.
constexpr std::string_view kPasswordKey = "account_pw";

// Records are cached with their fields by name, through the server records' own codec.
template <class T>
struct RecordCodec {
    static std::string Encode(const T& value) { return EncodeNetRecord(value).dump(); }
    // The checks run from left to right: the root may be read only after parsing has succeeded,
    // and only an object is passed on to the record decoder.
    static bool Decode(std::string_view text, T& out) {
        const engine::Result<NetReply> j = NetReply::Parse(text);
        return j && j->Root().IsObject() && DecodeNetRecord(j->Root(), out);
    }
};
// Stores a list as one JSON array with an element per record, in list order.
template <class T>
struct RecordListCodec {
    static std::string Encode(const std::vector<T>& value) {
        NetJson j = NetJson::array();
        for (const T& v : value) j.push_back(EncodeNetRecord(v));
        return j.dump();
    }
    // Appends to out, so the caller passes an empty list. One bad element fails the whole list,
    // and those decoded before it stay in out: if the third is bad, two are left there.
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

// Makes two codecs per record type, one for a single record and one for a list. For NetBagData the
// type names are "NetBagData" and "NetBagData[]"; they come from the macro argument, so renaming a
// record type changes them too.
#define CACHE_RECORD_CODEC(T)                                                                      \
    template <>                                                                                   \
    struct SaveFileCodec<T> : RecordCodec<T> {                                                    \
        static constexpr std::string_view TypeName = #T;                                          \
    };                                                                                            \
    template <>                                                                                   \
    struct SaveFileCodec<std::vector<T>> : RecordListCodec<T> {                                   \
        static constexpr std::string_view TypeName = #T "[]";                                     \
    };
// C++ wants these specialisations declared before their first use, so the list stands above the
// methods that save and load. A further record type in the cache needs its own entry here.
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

// The lists hold pointers to their entries; the cache needs the records themselves, so each is
// copied in order.
template <class T>
std::vector<T> Values(const RecordList<T>& list) {
    std::vector<T> out;
    out.reserve(list.size());
    for (const auto& e : list) out.push_back(*e);
    return out;
}

// An equip or active-skill array is cached as its entries in slot order, an empty slot as an all-zero entry.
template <class T, size_t N>
std::vector<T> SlotValues(const std::array<T*, N>& slots) {
    std::vector<T> out;
    // An empty slot still takes a place, which keeps the index equal to the slot number: a full,
    // an empty and a full slot give three elements, the middle one zeroed.
    for (T* s : slots) out.push_back(s ? *s : T{});
    return out;
}

} // namespace

PlayerSaves::PlayerSaves(const PlayerAccount& account, PlayerSnapshot& snapshot, PlayerBags& bags, PlayerLoadout& loadout)
    : _account(account), _snapshot(snapshot), _bags(bags), _loadout(loadout) {}

int64_t PlayerSaves::GetSavedUid() { return ES3Util::LoadConfig<int64_t>("uid"); }
int64_t PlayerSaves::GetSavedUdid() { return ES3Util::LoadConfig<int64_t>("udid"); }
int64_t PlayerSaves::GetSavedLastPid() { return ES3Util::LoadConfig<int64_t>("last_pid"); }
std::string PlayerSaves::GetSavedPw() { return CredentialStore::Read(kPasswordKey); }
void PlayerSaves::SaveUid(int64_t uid) { ES3Util::SaveConfig<int64_t>("uid", uid); }
void PlayerSaves::SaveUdid(int64_t udid) { ES3Util::SaveConfig<int64_t>("udid", udid); }
void PlayerSaves::SaveLastPid(int64_t value) { ES3Util::SaveConfig<int64_t>("last_pid", value); }
void PlayerSaves::SavePw(std::string_view pw) { CredentialStore::Write(kPasswordKey, pw); }
void PlayerSaves::SaveAgree(int32_t agree) { ES3Util::SaveConfig<int32_t>("agree", agree); }
// A missing key and an unreadable value both give 0, the value a new config starts with, so
// InitializeConfig returns true for them.
int32_t PlayerSaves::LoadAgree() {
    if (!ES3Util::IsContainsConfigKey("agree")) return 0;
    try {
        return ES3Util::LoadConfig<int32_t>("agree");
    } catch (const SaveFileError& e) {
        engine::Log::Error(e.what());
        return 0;
    }
}

// Returns true when the config was just created or when agree is still 0, and false once another
// value is stored.
bool PlayerSaves::InitializeConfig() {
    // A password found in the config is moved to the credential store. The key is deleted even
    // when its value could not be read, so the failure is logged once and not met again on the
    // next run.
    if (ES3Util::IsContainsConfigKey("pw")) {
        try {
            SavePw(ES3Util::LoadConfig<std::string>("pw"));
        } catch (const SaveFileError& e) {
            engine::Log::Error(e.what());
        }
        ES3Util::DeleteConfigKey("pw");
    }
    if (!ES3Util::IsExistConfigFile()) {
        std::random_device device;
        // Both bounds are included, so the udid is never 0 and stays below the largest 32-bit
        // signed value, 2147483647.
        std::uniform_int_distribution<int64_t> pick(1, 2147483646);
        SaveUid(0);
        SavePw("");
        SaveUdid(pick(device));
        SaveAgree(0);
        return true;
    }
    return LoadAgree() == 0;
}

int64_t PlayerSaves::LastRecordCount() const { return _snapshot.PlayerOrEmpty().save_count; }
// The count is a field of the player record, so nothing is stored when PlayerToChange gives no
// record; reading without a player falls back to the empty record.
void PlayerSaves::SetLastRecordCount(int64_t value) {
    if (NetPlayerData* p = _snapshot.PlayerToChange("record count")) p->save_count = value;
}

void PlayerSaves::AddGachaCount(GACHA_TYPE gachaType, int32_t count) {
    const auto i = static_cast<size_t>(gachaType);
    // A type outside the array is ignored and nothing is written.
    if (i >= RecentGachaCounts.size()) return;
    RecentGachaCounts[i] += count;
    // Saved at once, so the file follows each change: adding 10 to a count of 25 writes 35 along
    // with the other counts.
    SaveRecentGachaCounts();
}
void PlayerSaves::SetControllerLeft(int32_t value) {
    ControllerLeft = value;
    SaveControllerToggle();
}
void PlayerSaves::LoadRecentGachaCounts() {
    const int64_t pid = _account.LastPid;
    // Without the key the counts in memory stay as they are.
    if (!ES3Util::IsContainKey(pid, "recent_gacha_counts")) return;
    const auto v = ES3Util::LoadPlayerInfo<std::vector<int32_t>>(pid, "recent_gacha_counts");
    // Copies only as far as both lists reach. A saved list of three fills the first three counts
    // and leaves later ones alone; surplus saved values are dropped.
    for (size_t i = 0; i < RecentGachaCounts.size() && i < v.size(); ++i) RecentGachaCounts[i] = v[i];
}
void PlayerSaves::SaveRecentGachaCounts() const {
    ES3Util::SavePlayerInfo(_account.LastPid, "recent_gacha_counts",
                            std::vector<int32_t>(RecentGachaCounts.begin(), RecentGachaCounts.end()));
}
void PlayerSaves::LoadControllerToggle() {
    // As with the gacha counts, a missing key keeps the present value.
    if (ES3Util::IsContainKey(_account.LastPid, "controller_toggle"))
        ControllerLeft = ES3Util::LoadPlayerInfo<int32_t>(_account.LastPid, "controller_toggle");
}
void PlayerSaves::SaveControllerToggle() const {
    ES3Util::SavePlayerInfo<int32_t>(_account.LastPid, "controller_toggle", ControllerLeft);
}

// Replaces the whole bag, and with it the entries the equip slots point at, so LoadEquipData has
// to come after this and after LoadCostumeData.
void PlayerSaves::LoadEquipmentData() {
    _bags.SetEquipmentData(ES3Util::LoadPlayerInfo<std::vector<NetBagData>>(_account.LastPid, "equipment_data"));
}
void PlayerSaves::LoadCostumeData() {
    _bags.SetCostumeData(ES3Util::LoadPlayerInfo<std::vector<NetBagData>>(_account.LastPid, "costume_data"));
}
void PlayerSaves::LoadActiveSkillData() {
    // Slots refer to the owned skills; a cached slot of a skill no longer owned stays empty.
    const auto v = ES3Util::LoadPlayerInfo<std::vector<NetSkillData>>(_account.LastPid, "active_skill_data");
    auto& slots = _loadout.ActiveSkillData;
    slots = {};
    // Only the id is taken from the cached skill. The slot points at the entry in the skill list,
    // whose level and other fields are the ones that count.
    for (size_t i = 0; i < slots.size() && i < v.size(); ++i)
        slots[i] = v[i].attr_idx == 0 ? nullptr : _snapshot.FindSkillData(v[i].attr_idx);
}
void PlayerSaves::LoadEquipData() {
    // Slots must point at entries the store owns: an entry of equal content in the bags, else nothing.
    const auto v = ES3Util::LoadPlayerInfo<std::vector<NetBagData>>(_account.LastPid, "equip_data");
    // Fills the slots only; the look and the weapon kind are not derived here as they are in
    // ApplyEquipData.
    auto& slots = _loadout.EquipDatas;
    slots = {};
    for (size_t i = 0; i < slots.size() && i < v.size(); ++i) {
        // An attr_idx of 0 is the zeroed entry that SlotValues writes for an empty slot.
        if (v[i].attr_idx == 0) continue;
        // Equipment is searched before costumes and the first match is kept, since a filled slot
        // is not assigned again.
        for (BagList* list : {&_bags.EquipmentDatas, &_bags.CostumeDatas})
            for (const auto& e : *list)
                if (!slots[i] && Extensions::Compare(*e, v[i])) slots[i] = e.get();
    }
}

void PlayerSaves::SavePlayerCache() const {
    // One read and one write of the player file for all of its keys.
    const PlayerSnapshot& s = _snapshot;
    SaveFileBatch cache(ES3Util::PlayerFile(_account.LastPid));
    // With no record the key is skipped, not written empty. The same holds for the daily and
    // weekly quests below, and ReadLastPlayerCache refuses a file that lacks any of the three.
    if (s.PlayerData) cache.Save("player_data", *s.PlayerData);
    cache.Save("benefit_data", Values(s.BenefitDatas));
    cache.Save("equipment_data", Values(_bags.EquipmentDatas));
    cache.Save("costume_data", Values(_bags.CostumeDatas));
    const auto& hide = _loadout.CostumeHideFlags;
    // The position in the list is the COSTUME_EQUIP_TYPE value, so reordering that enum would
    // change what a cached flag means.
    cache.Save("costume_hide_data", std::vector<int32_t>(hide.begin(), hide.end()));
    cache.Save("item_data", Values(_bags.ItemDatas));
    cache.Save("token_data", Values(_bags.TokenDatas));
    cache.Save("mastery_data", Values(s.MasteryDatas));
    cache.Save("monster_card_data", Values(s.MonsterCardDatas));
    cache.Save("quest_data", Values(s.QuestDatas));
    if (s.DailyQuestData) cache.Save("daily_quest_data", *s.DailyQuestData);
    if (s.WeeklyQuestData) cache.Save("weekly_quest_data", *s.WeeklyQuestData);
    cache.Save("skill_data", Values(s.SkillDatas));
    cache.Save("stage_clear_data", Values(s.StageClearDatas));
    // Slots are written as copies of their entries, in slot order, because a pointer means nothing
    // in a file.
    cache.Save("equip_data", SlotValues(_loadout.EquipDatas));
    cache.Save("active_skill_data", SlotValues(_loadout.ActiveSkillData));
    cache.Save("battle_pass_data", Values(s.BattlePassDatas));
    cache.Save("collection_data", Values(s.CollectionDatas));
    cache.Save("portrait_data", Values(s.PortraitDatas));
    cache.Save("border_data", Values(s.BorderDatas));
    cache.Save("item_assemble_data", Values(s.ItemAssembleDatas));
    cache.Save("play_history_data", Values(s.PlayHistoryDatas));
    cache.Commit();
}

// Reads the file of the pid stored in the config, not that of the current account. It throws
// SaveFileError when no pid is stored or a key is missing, so the caller gets a full cache or
// none.
PlayerCacheFile PlayerSaves::ReadLastPlayerCache() const {
    if (!ES3Util::IsContainsConfigKey("last_pid")) throw SaveFileError("no last player is stored");
    PlayerCacheFile file;
    file.Pid = GetSavedLastPid();
    // The file is read and parsed once for all of its keys.
    const SaveFileSnapshot cache = ES3Util::OpenPlayerInfo(file.Pid);
    // Must stay in step with SavePlayerCache: a key listed here but not written there would make
    // the read fail, as would a file saved before the key was added.
    static constexpr std::string_view required[] = {
        "benefit_data", "equipment_data", "costume_data", "costume_hide_data", "item_data", "token_data",
        "mastery_data", "monster_card_data", "player_data", "quest_data", "daily_quest_data", "weekly_quest_data",
        "skill_data", "stage_clear_data", "equip_data", "active_skill_data", "battle_pass_data", "collection_data",
        "portrait_data", "border_data", "item_assemble_data", "play_history_data"};
    // Checked before anything is loaded, so the error names the absent key.
    for (std::string_view key : required)
        if (!cache.Contains(key)) throw SaveFileError("the player cache lacks \"" + std::string(key) + "\"");
    file.Data.benefitList = cache.Load<std::vector<NetBenefitData>>("benefit_data");
    file.Data.equipmentList = cache.Load<std::vector<NetBagData>>("equipment_data");
    file.Data.costumeList = cache.Load<std::vector<NetBagData>>("costume_data");
    file.CostumeHide = cache.Load<std::vector<int32_t>>("costume_hide_data");
    file.Data.itemList = cache.Load<std::vector<NetBagData>>("item_data");
    file.Data.tokenList = cache.Load<std::vector<NetBagData>>("token_data");
    file.Data.masteryList = cache.Load<std::vector<NetMasteryData>>("mastery_data");
    file.Data.monsterCardList = cache.Load<std::vector<NetMonsterCardData>>("monster_card_data");
    file.Data.player = cache.Load<NetPlayerData>("player_data");
    file.Data.questList = cache.Load<std::vector<NetQuestData>>("quest_data");
    file.Data.dailyQuest = cache.Load<NetDailyQuestData>("daily_quest_data");
    file.Data.weeklyQuest = cache.Load<NetWeeklyQuestData>("weekly_quest_data");
    file.Data.skillList = cache.Load<std::vector<NetSkillData>>("skill_data");
    file.Data.stageClearList = cache.Load<std::vector<NetStageClearData>>("stage_clear_data");
    // The slots are rebuilt from the record, but a cache whose slots do not read is no usable cache.
    cache.Load<std::vector<NetBagData>>("equip_data");
    cache.Load<std::vector<NetSkillData>>("active_skill_data");
    file.Data.battlePassList = cache.Load<std::vector<NetBattlePassData>>("battle_pass_data");
    file.Data.collectionList = cache.Load<std::vector<NetCollectionData>>("collection_data");
    file.Data.portraitList = cache.Load<std::vector<NetPortraitData>>("portrait_data");
    file.Data.borderList = cache.Load<std::vector<NetBorderData>>("border_data");
    file.Data.itemAssembleList = cache.Load<std::vector<NetItemAssembleData>>("item_assemble_data");
    file.Data.playHistoryList = cache.Load<std::vector<NetPlayHistoryData>>("play_history_data");
    return file;
}
