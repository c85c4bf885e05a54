// PlayerBags: the bag setters, lookups, new-entry marks, new entries, reply entries, removal and stack consumption.
#include "player/store/PlayerBags.h"

#include <algorithm>
#include <string>

#include "engine/base/Log.h"
#include "player/notices/PlayerNotices.h"
#include "player/store/BagEntry.h"
#include "player/store/PlayerLoadout.h"
#include "player/store/PlayerSnapshot.h"
#include "player/store/PlayerStatSheet.h"

// Owns the player's items, equipment, costumes and tokens, each entry in its own allocation so
// that its address holds while the lists grow. Equip slots, new-entry marks and stat modifiers
// refer to entries by that address, so they have to be dropped before an entry is freed. Single
// removals do this in RemoveEntry; replacing the equipment or costume list does it through
// RemoveMarksOf and ReleaseEntries. Replies are matched to held entries by serial code, by content
// or by both, depending on the method. Changes to tokens and to some items end by refreshing the
// notices.
PlayerBags::PlayerBags(PlayerSnapshot& snapshot, PlayerLoadout& loadout, PlayerStatSheet& sheet)
    : _snapshot(snapshot), _loadout(loadout), _sheet(sheet) {}

BagList* PlayerBags::BagListOf(BAG_TYPE type) {
    switch (type) {
    case BAG_TYPE::ITEM: return &ItemDatas;
    case BAG_TYPE::EQUIPMENT: return &EquipmentDatas;
    case BAG_TYPE::COSTUME: return &CostumeDatas;
    case BAG_TYPE::TOKEN: return &TokenDatas;
    // Types without a bag give null, which callers take as nothing to do.
    default: return nullptr;
    }
}
// The cast is sound because the other overload only picks an address and changes nothing; the
// result is const again.
const BagList* PlayerBags::BagListOf(BAG_TYPE type) const { return const_cast<PlayerBags*>(this)->BagListOf(type); }

// Must be called while the list still owns its entries, since it compares their addresses with the
// slots and the modifier sources.
void PlayerBags::ReleaseEntries(const BagList& list) {
    for (auto& slot : _loadout.EquipDatas)
        if (slot && std::any_of(list.begin(), list.end(), [&](const auto& e) { return e.get() == slot; })) slot = nullptr;
    // With no entries nothing can be on the sheet, so the battle point isn't marked stale for
    // nothing.
    if (list.empty()) return;
    // Only the few entries that are stat sources have modifiers on the sheet, and a bag may hold a thousand: the
    // sheet is read once for its sources, and for every other entry dropping its stats would only have marked the
    // battle point stale again.
    std::vector<const void*> sources;
    // The sources are gathered before any removal, because RemoveStats changes the very modifier
    // lists read here.
    for (ActorStat& stat : _sheet.PlayerStats.Stats)
        for (const StatModifier* mod : stat.StatModifiers()) sources.push_back(mod->Source);
    for (const auto& e : list)
        if (std::find(sources.begin(), sources.end(), e.get()) != sources.end()) _sheet.PlayerStats.RemoveStats(e.get());
    _sheet.OnChangePlayerStats();
}

// A replaced bag list takes the slots and marks that point into it along: nothing keeps pointing at a freed entry.
void PlayerBags::SetItemData(std::vector<NetBagData> value) {
    // The marks are raw pointers to the old entries, so they go before the assignment frees those.
    RemoveMarksOf(BAG_TYPE::ITEM);
    ItemDatas = OwnEach(std::move(value));
}
void PlayerBags::SetEquipmentData(std::vector<NetBagData> value) {
    RemoveMarksOf(BAG_TYPE::EQUIPMENT);
    ReleaseEntries(EquipmentDatas);
    EquipmentDatas = OwnEach(std::move(value));
}
void PlayerBags::SetCostumeData(std::vector<NetBagData> value) {
    RemoveMarksOf(BAG_TYPE::COSTUME);
    ReleaseEntries(CostumeDatas);
    CostumeDatas = OwnEach(std::move(value));
}
void PlayerBags::SetTokenData(std::vector<NetBagData> value) {
    RemoveMarksOf(BAG_TYPE::TOKEN);
    TokenDatas = OwnEach(std::move(value));
}

// Gives the first stack in list order; an item may lie in several, so its amount need not be the
// total held.
NetBagData* PlayerBags::FindItemData(int32_t tableId) const {
    return FirstOf(ItemDatas, [&](const NetBagData& d) { return d.attr_idx == tableId; });
}
NetBagData* PlayerBags::FindItemDataBySerial(int64_t serialcode) const {
    return FirstOf(ItemDatas, [&](const NetBagData& d) { return d.serial_code == serialcode; });
}
NetBagData* PlayerBags::FindTokenData(int32_t tableId) const {
    return FirstOf(TokenDatas, [&](const NetBagData& d) { return d.attr_idx == tableId; });
}
NetBagData* PlayerBags::FindEquipmentData(int64_t serial) const {
    NetBagData* found = FirstOf(EquipmentDatas, [&](const NetBagData& d) { return d.serial_code == serial; });
    // Serial 0 stands for no entry and stays silent; another serial that isn't found is logged,
    // and null is returned either way.
    if (!found && serial != 0) engine::Log::Error("Not Exist SerialCode : " + std::to_string(serial));
    return found;
}
NetBagData* PlayerBags::FindCostumeData(int64_t serial) const {
    return FirstOf(CostumeDatas, [&](const NetBagData& d) { return d.serial_code == serial; });
}
NetBagData* PlayerBags::FindCostumeDataById(int32_t attrId) const {
    return FirstOf(CostumeDatas, [&](const NetBagData& d) { return d.attr_idx == attrId; });
}
NetBagData* PlayerBags::FindBagData(const NetBagData& bagData) const {
    const auto type = static_cast<BAG_TYPE>(bagData.type);
    const BagList* list = BagListOf(type);
    if (!list) return nullptr;
    // Tokens match by content alone, so a held token without a serial code is still found by data
    // that carries one. The other bags need the serial code to agree as well.
    if (type == BAG_TYPE::TOKEN) return FirstOf(*list, [&](const NetBagData& d) { return Extensions::Compare(d, bagData); });
    return FirstOf(*list, [&](const NetBagData& d) {
        return d.serial_code == bagData.serial_code && Extensions::Compare(d, bagData);
    });
}
// A serialCode of 0 finds the first entry that has no serial code yet.
NetBagData* PlayerBags::FindBagData(int64_t serialCode, BAG_TYPE bagType) const {
    const BagList* list = BagListOf(bagType);
    if (!list) return nullptr;
    return FirstOf(*list, [&](const NetBagData& d) { return d.serial_code == serialCode; });
}

void PlayerBags::ClearNewBagMark(BAG_TYPE type) {
    const auto i = static_cast<size_t>(type);
    // The type value is the index. A negative one becomes a huge size_t in the cast, so this
    // single test rejects both ends.
    if (i < NetBagList.size()) NetBagList[i].BagDataList.clear();
}
void PlayerBags::ClearNewBagMark() {
    for (BAG_TYPE t : {BAG_TYPE::ITEM, BAG_TYPE::EQUIPMENT, BAG_TYPE::COSTUME, BAG_TYPE::TOKEN}) ClearNewBagMark(t);
}
void PlayerBags::RemoveNewBagData(const NetBagData& data) {
    const auto i = static_cast<size_t>(data.type);
    if (i >= NetBagList.size()) return;
    auto& list = NetBagList[i].BagDataList;
    // Marks are matched by address, not content: the caller must pass the bag's own entry, as a
    // copy would remove nothing.
    list.erase(std::remove(list.begin(), list.end(), &data), list.end());
}
bool PlayerBags::IsNewBagData(const NetBagData& data) const {
    const auto i = static_cast<size_t>(data.type);
    if (i >= NetBagList.size()) return false;
    const auto& list = NetBagList[i].BagDataList;
    return std::find(list.begin(), list.end(), &data) != list.end();
}
void PlayerBags::RemoveMarksOf(BAG_TYPE type) { ClearNewBagMark(type); }

int32_t PlayerBags::ToTradeable(REWARD_EVENT_TYPE e) {
    const auto v = static_cast<int32_t>(e);
    // Tests a range of enum values, so a reward event inserted before ITEM_ASSEMBLE would get 3 as
    // well.
    return v >= 0 && v <= static_cast<int32_t>(REWARD_EVENT_TYPE::ITEM_ASSEMBLE) ? 3 : 0;
}

// Sets no serial code; ModifyBagData supplies the server's later to entries whose code is 0. The
// owner is 0 while there is no player record.
NetBagData PlayerBags::CreateBagData(REWARD_EVENT_TYPE e, BAG_TYPE bagType, int32_t id, int32_t amount) const {
    NetBagData d;
    d.attr_idx = id;
    d.amount = amount;
    d.type = static_cast<int32_t>(bagType);
    d.pid = _snapshot.PlayerData ? _snapshot.PlayerData->pid : 0;
    d.tradeable = ToTradeable(e);
    return d;
}

// The reference stays good while further items are added, because growth moves only the owning
// pointers; it ends when the entry is removed.
NetBagData& PlayerBags::AddItem(const NetBagData& data) {
    ItemDatas.push_back(std::make_unique<NetBagData>(data));
    return *ItemDatas.back();
}
NetBagData& PlayerBags::AddItem(REWARD_EVENT_TYPE e, int32_t id, int32_t amount) {
    return AddItem(CreateBagData(e, BAG_TYPE::ITEM, id, amount));
}

NetBagData& PlayerBags::AddEquipment(const NetBagData& bagData) {
    EquipmentDatas.push_back(std::make_unique<NetBagData>(bagData));
    NetBagData& added = *EquipmentDatas.back();
    const auto mark = static_cast<size_t>(added.type);
    // Marks the stored copy, not the argument, because IsNewBagData compares addresses.
    if (mark < NetBagList.size()) NetBagList[mark].BagDataList.push_back(&added);
    // Level 0 is taken as no mastery yet, so the first piece of a table id adds one and later
    // pieces leave it as it is.
    if (_snapshot.FindMasteryLevel(added.attr_idx) == 0) _snapshot.AddMastery(added.attr_idx);
    PlayerNotices::Get().AddBadge(UI_NOTIFICATION_TYPE::CHARACTER_INVENTORY_TAB_EQUIPMENT, 1);
    return added;
}
NetBagData& PlayerBags::AddEquipment(REWARD_EVENT_TYPE e, int32_t id) {
    return AddEquipment(CreateBagData(e, BAG_TYPE::EQUIPMENT, id, 1));
}

NetBagData& PlayerBags::AddToken(const NetBagData& bagData) {
    TokenDatas.push_back(std::make_unique<NetBagData>(bagData));
    // Refreshed after the push, so the notice already sees the new token.
    PlayerNotices::Get().UpdateToken();
    return *TokenDatas.back();
}
NetBagData& PlayerBags::AddToken(REWARD_EVENT_TYPE e, int32_t id, int32_t amount) {
    return AddToken(CreateBagData(e, BAG_TYPE::TOKEN, id, amount));
}

// Marks the costume as new, as AddEquipment does, but touches neither masteries nor badges.
NetBagData& PlayerBags::PushCostume(const NetBagData& bagData) {
    CostumeDatas.push_back(std::make_unique<NetBagData>(bagData));
    NetBagData& added = *CostumeDatas.back();
    const auto mark = static_cast<size_t>(added.type);
    if (mark < NetBagList.size()) NetBagList[mark].BagDataList.push_back(&added);
    return added;
}

void PlayerBags::UpdateBagData(const NetBagData& data) {
    BagList* list = BagListOf(static_cast<BAG_TYPE>(data.type));
    if (!list) return;
    for (const auto& e : *list) {
        // A serial code decides alone, so changed content still finds its entry: serial 5 at level
        // 2 updates the held serial 5 at level 1, which Compare would reject. Without a serial
        // code, content decides. Data that matches nothing is dropped, not added.
        const bool match = data.serial_code != 0 ? e->serial_code == data.serial_code : Extensions::Compare(*e, data);
        if (!match) continue;
        // Copies into the existing object, so slots, marks and modifier sources that point to it
        // stay valid.
        Extensions::CopyBagData(*e, data);
        if (list == &TokenDatas) PlayerNotices::Get().UpdateToken();
        else if (list == &ItemDatas) PlayerNotices::Get().UpdateItem();
        return;
    }
}

void PlayerBags::RemoveBagData(const NetBagData& data) {
    switch (static_cast<BAG_TYPE>(data.type)) {
    case BAG_TYPE::ITEM: RemoveItem(data); break;
    case BAG_TYPE::EQUIPMENT: RemoveEquipment(data); break;
    case BAG_TYPE::COSTUME: RemoveCostume(data); break;
    case BAG_TYPE::TOKEN: RemoveToken(data); break;
    default: break;
    }
}

// Gives the server's serial code to an entry the client made itself. With two equal entries at
// code 0, a reply with 41 goes to the first, a repeated 41 changes nothing, and 42 goes to the
// second.
void PlayerBags::ModifyBagData(const NetBagData& data) {
    BagList* list = BagListOf(static_cast<BAG_TYPE>(data.type));
    if (!list) return;
    // A repeated verdict must not hand a serial code already given to a second local entry of equal content.
    for (const auto& e : *list)
        if (data.serial_code != 0 && e->serial_code == data.serial_code) return;
    for (const auto& e : *list)
        if (e->serial_code == 0 && Extensions::Compare(*e, data)) {
            e->serial_code = data.serial_code;
            return;
        }
}

// Removes the first match only. Without compareSerial, equal content is enough.
void PlayerBags::RemoveEntry(BagList& list, const NetBagData& data, bool compareSerial) {
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& e) {
        return (!compareSerial || e->serial_code == data.serial_code) && Extensions::Compare(*e, data);
    });
    if (it == list.end()) return;
    NetBagData* gone = it->get();
    // Nothing may keep pointing at the removed entry: its slot, its new-entry mark and its stats go with it.
    for (NetBagData*& slot : _loadout.EquipDatas)
        if (slot == gone) slot = nullptr;
    _sheet.PlayerStats.RemoveStats(gone);
    RemoveNewBagData(*gone);
    // Must stay last: callers may pass the held entry itself as data, and this line frees it.
    list.erase(it);
}

void PlayerBags::RemoveItem(const NetBagData& data) {
    // Stacks of one item often share their content; a stack the server names by its serial code is that stack,
    // and content alone decides only for a name the bag does not hold (an entry the client made itself).
    const bool named = data.serial_code != 0 && std::any_of(ItemDatas.begin(), ItemDatas.end(), [&](const auto& e) {
        return e->serial_code == data.serial_code && Extensions::Compare(*e, data);
    });
    // If data names serial 9 but no equal stack carries it, named is false and the first stack of
    // equal content goes.
    RemoveEntry(ItemDatas, data, named);
}
void PlayerBags::RemoveEquipment(const NetBagData& data) { RemoveEntry(EquipmentDatas, data, true); }
void PlayerBags::RemoveCostume(const NetBagData& data) { RemoveEntry(CostumeDatas, data, true); }
void PlayerBags::RemoveToken(const NetBagData& data) {
    RemoveEntry(TokenDatas, data, true);
    PlayerNotices::Get().UpdateToken();
}

void PlayerBags::ConsumeItem(const NetBagData* data, int32_t amount) {
    if (!data || data->type != static_cast<int32_t>(BAG_TYPE::ITEM)) return;
    const NetBagData key = *data;
    NetBagData* held = FindBagData(key);
    if (!held) return;
    held->amount -= amount;
    // Taking 5 from a stack of 3 removes that stack and leaves other stacks alone; the 2 too many
    // are not carried over. Compare ignores amounts, so the lowered entry still matches itself.
    if (held->amount <= 0) RemoveEntry(ItemDatas, *held, true);
}

void PlayerBags::ConsumeToken(const NetBagData* data, int32_t amount) {
    if (!data || data->type != static_cast<int32_t>(BAG_TYPE::TOKEN)) return;
    const NetBagData key = *data;
    // Matches by content, so the held token may have another serial code than data. The removal
    // below therefore passes the held entry, not the key.
    NetBagData* held = FindBagData(key);
    if (!held) return;
    held->amount -= amount;
    if (held->amount <= 0) RemoveToken(*held);
}

void PlayerBags::ConsumeEquipment(NetBagData* data, int32_t amount) {
    if (!data || data->type != static_cast<int32_t>(BAG_TYPE::EQUIPMENT)) return;
    // Lowers the given entry directly without a lookup, so the pointer must be the bag's own
    // entry; a copy would leave the held amount unchanged.
    data->amount -= amount;
    // Passes a temporary copy, so the values being matched outlive the entry that is freed.
    if (data->amount <= 0) RemoveEquipment(NetBagData(*data));
}

void PlayerBags::ConsumeCostume(NetBagData* data, int32_t amount) {
    if (!data || data->type != static_cast<int32_t>(BAG_TYPE::COSTUME)) return;
    data->amount -= amount;
    if (data->amount <= 0) RemoveCostume(NetBagData(*data));
}

void PlayerBags::ConsumeFromStacks(BagList& list, int32_t tableId, int32_t amount, BAG_TYPE type) {
    // An item held in several stacks is taken from them in list order, emptied stacks removed.
    int64_t left = amount;
    // Has no step of its own, because removing a stack moves the next one to index i. Taking 5
    // from stacks of 3 and 4 removes the first and leaves 2 in the second. If the stacks run out,
    // the rest is dropped without a report.
    for (size_t i = 0; i < list.size() && left > 0;) {
        NetBagData& e = *list[i];
        if (e.attr_idx != tableId) {
            ++i;
            continue;
        }
        // A negative amount counts as 0, so it can't raise what is left to take; such a stack is
        // then removed below.
        const int64_t take = std::min<int64_t>(left, std::max(0, e.amount));
        e.amount -= static_cast<int32_t>(take);
        left -= take;
        if (e.amount <= 0) {
            // The reference e dies with the removal, so the match runs on a copy.
            const NetBagData gone = e;
            if (type == BAG_TYPE::TOKEN) RemoveToken(gone);
            else RemoveEntry(list, gone, true);
            continue;
        }
        ++i;
    }
}

void PlayerBags::ConstumeItem(int32_t tableId, int32_t amount) {
    ConsumeFromStacks(ItemDatas, tableId, amount, BAG_TYPE::ITEM);
    // Refreshed once, after all stacks have been changed.
    PlayerNotices::Get().UpdateItem();
}

void PlayerBags::ConsumeToken(int32_t tableId, int32_t amount) {
    ConsumeFromStacks(TokenDatas, tableId, amount, BAG_TYPE::TOKEN);
    // Needed even though RemoveToken refreshes too: a stack that is only lowered doesn't pass
    // through there.
    PlayerNotices::Get().UpdateToken();
}

void PlayerBags::ClearBags() {
    // The marks point to entries of these lists, so they are emptied first.
    ClearNewBagMark();
    ItemDatas.clear();
    EquipmentDatas.clear();
    CostumeDatas.clear();
    TokenDatas.clear();
}
