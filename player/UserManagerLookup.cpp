// UserManager lookups: entries by table id, serial code or content, slots, skills, masteries and record data.
#include "engine/base/Log.h"
#include "player/UserManager.h"
#include "player/extensions/ExtensionsStat.h"

namespace {

// Linear search returning the first match, or null when the list is empty or nothing fits. The
// list keeps ownership, so the pointer is valid only until that entry is removed. The lists hold
// smart pointers, so const lookups built on this still return entries that can be changed.
template <class List, class Pred>
auto FirstOf(const List& list, Pred pred) -> decltype(list.front().get()) {
    for (const auto& e : list)
        if (pred(*e)) return e.get();
    return nullptr;
}

} // namespace

// Single place that ties a bag type to its list. Other types give null, which callers must check
// before searching.
BagList* UserManager::BagListOf(BAG_TYPE type) {
    switch (type) {
    case BAG_TYPE::ITEM: return &ItemDatas;
    case BAG_TYPE::EQUIPMENT: return &EquipmentDatas;
    case BAG_TYPE::COSTUME: return &CostumeDatas;
    case BAG_TYPE::TOKEN: return &TokenDatas;
    default: return nullptr;
    }
}
// Casting const away is harmless here, as the other overload only returns an address and the
// result is const again.
const BagList* UserManager::BagListOf(BAG_TYPE type) const { return const_cast<UserManager*>(this)->BagListOf(type); }

// Several entries may share a table id; the one earliest in the bag is returned.
NetBagData* UserManager::FindItemData(int32_t tableId) const {
    return FirstOf(ItemDatas, [&](const NetBagData& d) { return d.attr_idx == tableId; });
}
NetBagData* UserManager::FindItemDataBySerial(int64_t serialcode) const {
    return FirstOf(ItemDatas, [&](const NetBagData& d) { return d.serial_code == serialcode; });
}
NetBagData* UserManager::FindTokenData(int32_t tableId) const {
    return FirstOf(TokenDatas, [&](const NetBagData& d) { return d.attr_idx == tableId; });
}
// Serial 0 means that nothing is referred to, so only a miss on a real code is logged.
NetBagData* UserManager::FindEquipmentData(int64_t serial) const {
    NetBagData* found = FirstOf(EquipmentDatas, [&](const NetBagData& d) { return d.serial_code == serial; });
    if (!found && serial != 0) engine::Log::Error("Not Exist SerialCode : " + std::to_string(serial));
    return found;
}
NetBagData* UserManager::FindCostumeData(int64_t serial) const {
    return FirstOf(CostumeDatas, [&](const NetBagData& d) { return d.serial_code == serial; });
}
NetBagData* UserManager::FindCostumeDataById(int32_t attrId) const {
    return FirstOf(CostumeDatas, [&](const NetBagData& d) { return d.attr_idx == attrId; });
}
// Tokens are matched by content alone. Other bags need the same serial code as well as equal
// content, so two pieces that Compare finds equal but that carry different codes are not mixed up.
NetBagData* UserManager::FindBagData(const NetBagData& bagData) const {
    const auto type = static_cast<BAG_TYPE>(bagData.type);
    const BagList* list = BagListOf(type);
    if (!list) return nullptr;
    if (type == BAG_TYPE::TOKEN) return FirstOf(*list, [&](const NetBagData& d) { return Extensions::Compare(d, bagData); });
    return FirstOf(*list, [&](const NetBagData& d) {
        return d.serial_code == bagData.serial_code && Extensions::Compare(d, bagData);
    });
}
// Trusts the serial code alone, without comparing content. Since codes are searched in one list
// only, the right bag type matters.
NetBagData* UserManager::FindBagData(int64_t serialCode, BAG_TYPE bagType) const {
    const BagList* list = BagListOf(bagType);
    if (!list) return nullptr;
    return FirstOf(*list, [&](const NetBagData& d) { return d.serial_code == serialCode; });
}
NetCollectionData* UserManager::FindCollectionData(int32_t attrId) const {
    return FirstOf(CollectionDatas, [&](const NetCollectionData& d) { return d.attr_idx == attrId; });
}
NetMonsterCardData* UserManager::FindMonsterCardData(int32_t attrId) const {
    return FirstOf(MonsterCardDatas, [&](const NetMonsterCardData& d) { return d.attr_idx == attrId; });
}
// A group holds several quests, so group and sequence must both match.
NetQuestData* UserManager::FindNetQuestData(int32_t groupId, int32_t sequence) const {
    return FirstOf(QuestDatas, [&](const NetQuestData& d) { return d.attr_group_idx == groupId && d.sequence == sequence; });
}
NetSkillData* UserManager::FindSkillData(int64_t skillAttrId) const {
    return FirstOf(SkillDatas, [&](const NetSkillData& d) { return d.attr_idx == skillAttrId; });
}
// A mastery the player does not have counts as level 0, so stat code can use the result without a
// check.
int32_t UserManager::FindMasteryLevel(int32_t idx) const {
    const NetMasteryData* m = FirstOf(MasteryDatas, [&](const NetMasteryData& d) { return d.attr_idx == idx; });
    return m ? m->level : 0;
}
NetBattlePassData* UserManager::FindBattlePass(int32_t tableId) const {
    return FirstOf(BattlePassDatas, [&](const NetBattlePassData& d) { return d.attr_idx == tableId; });
}
// A pass that is not owned counts as unpaid, and only the value 1 counts as paid.
bool UserManager::FindBattlePassStepPaid(int32_t tableId) const {
    const NetBattlePassData* p = FindBattlePass(tableId);
    return p && p->paid == 1;
}
int32_t UserManager::FindBattlePassPoint(int32_t tableId) const {
    const NetBattlePassData* p = FindBattlePass(tableId);
    return p ? p->point : 0;
}

// Null means either an empty slot or a slot value outside the array, MAX included.
NetBagData* UserManager::FindEquipBagData(EQUIP_SLOT_TYPE slot) const {
    const auto i = static_cast<size_t>(slot);
    return i < EquipDatas.size() ? EquipDatas[i] : nullptr;
}
// Searches from the last slot down, so if an entry without a serial code equals the rings in both
// ring slots, the higher slot is returned. A target with a code is matched by that code only, even
// if its other fields differ from the worn entry.
EQUIP_SLOT_TYPE UserManager::FindEquipSlot(const NetBagData& target) const {
    // The index is tested before it is decremented, so slot 0 is still visited and the unsigned
    // value does not wrap inside the loop.
    for (size_t i = EquipDatas.size(); i-- > 0;) {
        const NetBagData* e = EquipDatas[i];
        if (!e) continue;
        const bool match = target.serial_code != 0 ? e->serial_code == target.serial_code : Extensions::Compare(*e, target);
        if (match) return static_cast<EQUIP_SLOT_TYPE>(i);
    }
    return EQUIP_SLOT_TYPE::MAX;
}
EQUIP_SLOT_TYPE UserManager::FindEquipSlot(int64_t serialCode) const {
    for (size_t i = EquipDatas.size(); i-- > 0;)
        if (EquipDatas[i] && EquipDatas[i]->serial_code == serialCode) return static_cast<EQUIP_SLOT_TYPE>(i);
    return EQUIP_SLOT_TYPE::MAX;
}
// Compares addresses, so a copy of the worn entry does not count as equipped even with the same
// serial code. A null target gives false, also for an empty slot.
bool UserManager::IsEquiped(const NetBagData* target, EQUIP_SLOT_TYPE slotType) const {
    const NetBagData* e = FindEquipBagData(slotType);
    return e && e == target;
}
// Gives the table id of the skill in the slot, with -1 for an empty or invalid slot. FindSkillSlot
// answers from the player record instead and uses 0 for empty, so the two results need different
// checks.
int32_t UserManager::FindActiveSkill(SKILL_SLOT_TYPE type) const {
    const auto i = static_cast<size_t>(type);
    if (i >= ActiveSkillData.size() || !ActiveSkillData[i]) return -1;
    return ActiveSkillData[i]->attr_idx;
}
// The reverse of FindActiveSkill: from a table id to the slot position, again -1 when the skill is
// not slotted.
int32_t UserManager::FindActiveSkillIndex(int32_t skillAttrId) const {
    for (size_t i = 0; i < ActiveSkillData.size(); ++i)
        if (ActiveSkillData[i] && ActiveSkillData[i]->attr_idx == skillAttrId) return static_cast<int32_t>(i);
    return -1;
}
NetSkillData* UserManager::FindActiveSkillById(int64_t skillAttrId) const {
    for (NetSkillData* s : ActiveSkillData)
        if (s && s->attr_idx == skillAttrId) return s;
    return nullptr;
}
// The range is checked on the signed value first, so a negative index never reaches the cast. A
// valid index whose slot is empty also gives false.
bool UserManager::IsActiveSkillSlot(int32_t slotIndex) const {
    return slotIndex >= 0 && slotIndex < static_cast<int32_t>(ActiveSkillData.size()) && ActiveSkillData[static_cast<size_t>(slotIndex)];
}
// Reads the ids through PlayerOrEmpty, so it can be asked before a player record exists.
int64_t UserManager::FindSkillSlot(SKILL_SLOT_TYPE slot) const {
    switch (slot) {
    case SKILL_SLOT_TYPE::SLOT_1: return PlayerOrEmpty().active_skill_idx_0;
    case SKILL_SLOT_TYPE::SLOT_2: return PlayerOrEmpty().active_skill_idx_1;
    case SKILL_SLOT_TYPE::SLOT_3: return PlayerOrEmpty().active_skill_idx_2;
    case SKILL_SLOT_TYPE::SLOT_4: return PlayerOrEmpty().active_skill_idx_3;
    default: return 0;
    }
}

BagRecordData UserManager::GetBagRecordData(const NetBagData* bagData) const { return BagRecordData::Of(bagData); }
EquipmentRecordData UserManager::GetEquipmentRecordData(const NetBagData* equipmentData) const {
    return EquipmentRecordData::Of(equipmentData);
}
// Searches directly rather than through FindEquipmentData, so an unknown serial code writes no
// error to the log; Of then receives null.
EquipmentRecordData UserManager::GetEquipmentRecordData(int64_t serial) const {
    return EquipmentRecordData::Of(FirstOf(EquipmentDatas, [&](const NetBagData& d) { return d.serial_code == serial; }));
}
