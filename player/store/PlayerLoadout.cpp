// PlayerLoadout: slots from the record, the look dressed from them, the weapon kind, hide flags and slot lookups.
#include "player/store/PlayerLoadout.h"

#include <exception>
#include <span>
#include <string>

#include "data/costume/CostumeDressing.h"
#include "data/extensions/Extensions.h"
#include "data/tables/EquipmentTables.h"
#include "data/tables/TableUtil.h"
#include "engine/base/Log.h"
#include "player/store/BagEntry.h"
#include "player/store/PlayerAccount.h"
#include "player/store/PlayerBags.h"
#include "player/store/PlayerSnapshot.h"
#include "player/store/PlayerStatSheet.h"

// Turns the serials and skill ids of the player record into pointers to entries of the bags and
// the skill list, and derives the costume look and the weapon kind from them. The bags and skills
// must be filled before the Apply methods run, and those methods need a record to be present.
// ApplyCostumeHideOption belongs after ApplyEquipData, because the latter replaces the handler
// that carries the hide marks. The lookups at the end mostly read the slots.
PlayerLoadout::PlayerLoadout(const PlayerAccount& account, PlayerSnapshot& snapshot, const PlayerBags& bags,
                             PlayerStatSheet& sheet)
    : _account(account), _snapshot(snapshot), _bags(bags), _sheet(sheet) {}

const std::array<NetSkillData*, static_cast<size_t>(ACTIVE_SKILL_SLOT_TYPE::MAX)>& PlayerLoadout::IngameSkillData() {
    // The potions are looked up once and their pointers, null included, are kept until
    // ClearSkillSlots resets the flag.
    if (!_ingameSkillMade) {
        _ingameSkillDatas = {};
        _ingameSkillDatas[static_cast<size_t>(ACTIVE_SKILL_SLOT_TYPE::HP)] = _snapshot.FindSkillData(HP_POTION_SKILL_ID);
        _ingameSkillDatas[static_cast<size_t>(ACTIVE_SKILL_SLOT_TYPE::MP)] = _snapshot.FindSkillData(MP_POTION_SKILL_ID);
        _ingameSkillMade = true;
    }
    // Copied on each call because ActiveSkillData is public and can change without notice here.
    // The battle slots from SKILL_0 on must be four consecutive values: index 3 lands on SKILL_0 +
    // 3.
    for (size_t i = 0; i < ACTIVE_SKILL_SLOT_COUNT; ++i)
        _ingameSkillDatas[static_cast<size_t>(ACTIVE_SKILL_SLOT_TYPE::SKILL_0) + i] = ActiveSkillData[i];
    return _ingameSkillDatas;
}

void PlayerLoadout::ApplyEquipData() {
    EquipDatas = {};
    const NetPlayerData& p = *_snapshot.PlayerData;
    // The position in this array is the slot number, so the order must follow EQUIP_SLOT_TYPE;
    // equip_serial_1, for instance, is the sub hand that OnChangeEquipDatas clears.
    const std::array<int64_t, 18> serials{p.equip_serial_0,  p.equip_serial_1,  p.equip_serial_2,  p.equip_serial_3,
                                          p.equip_serial_4,  p.equip_serial_5,  p.equip_serial_6,  p.equip_serial_7,
                                          p.equip_serial_8,  p.equip_serial_9,  p.equip_serial_10, p.equip_serial_11,
                                          p.equip_serial_12, p.equip_serial_13, p.equip_serial_14, p.equip_serial_15,
                                          p.equip_serial_16, p.equip_serial_17};
    for (size_t slot = 0; slot < serials.size(); ++slot) {
        // Slots from LOOK_MAIN_HAND to FACE_DOWN, both included, are searched in the costume bag
        // and the others in the equipment bag. The test relies on the costume slots lying together
        // in the enum.
        const bool costume = slot >= static_cast<size_t>(EQUIP_SLOT_TYPE::LOOK_MAIN_HAND) &&
                             slot <= static_cast<size_t>(EQUIP_SLOT_TYPE::FACE_DOWN);
        EquipDatas[slot] = costume ? _bags.FindCostumeData(serials[slot]) : _bags.FindEquipmentData(serials[slot]);
    }
    // The look is dressed while the sub hand is still in its slot; OnChangeEquipDatas then takes
    // it off the look and the slot if the main hand turns out to be two-handed.
    RebuildCostumeHandler();
    OnChangeEquipDatas();
}

void PlayerLoadout::ApplyActiveSkillData() {
    ActiveSkillData = {};
    const NetPlayerData& p = *_snapshot.PlayerData;
    const std::array<int64_t, ACTIVE_SKILL_SLOT_COUNT> ids{p.active_skill_idx_0, p.active_skill_idx_1,
                                                          p.active_skill_idx_2, p.active_skill_idx_3};
    // An id of 0 stands for an empty slot and skips the lookup.
    for (size_t i = 0; i < ids.size(); ++i) ActiveSkillData[i] = ids[i] == 0 ? nullptr : _snapshot.FindSkillData(ids[i]);
    // Told once, after all four slots are set, so the sheet never works from a half-filled array.
    _sheet.OnChangePlayerSkills();
}

void PlayerLoadout::ApplyCostumeHideOption() {
    CostumeHideFlags = {};
    const NetPlayerData& p = *_snapshot.PlayerData;
    // The record has one field for the main hand, while the look has two weapon types. A
    // hide_look_main_hand of 1 therefore hides both ONE_HAND and TWO_HAND, whichever is worn.
    const std::pair<COSTUME_EQUIP_TYPE, int32_t> flags[] = {
        {COSTUME_EQUIP_TYPE::BODY, p.hide_look_body},           {COSTUME_EQUIP_TYPE::CAPE, p.hide_look_cape},
        {COSTUME_EQUIP_TYPE::CHEST, p.hide_look_chest},         {COSTUME_EQUIP_TYPE::MAKEUP, p.hide_look_face},
        {COSTUME_EQUIP_TYPE::HAIR, p.hide_look_hair},           {COSTUME_EQUIP_TYPE::HEAD, p.hide_look_head},
        {COSTUME_EQUIP_TYPE::ONE_HAND, p.hide_look_main_hand},  {COSTUME_EQUIP_TYPE::TWO_HAND, p.hide_look_main_hand},
        {COSTUME_EQUIP_TYPE::SUB_HAND, p.hide_look_sub_hand},
    };
    for (const auto& [type, flag] : flags) {
        CostumeHideFlags[static_cast<size_t>(type)] = flag;
        // Only a 1 makes a call. A 0 does not show a layer again, so this expects a handler
        // freshly made by RebuildCostumeHandler.
        if (flag == 1) CostumeHandler.SetHideCostume(type, true);
    }
}

void PlayerLoadout::OnChangeEquipDatas() {
    NetBagData* main = EquipDatas[static_cast<size_t>(EQUIP_SLOT_TYPE::MAIN_HAND)];
    // An empty main hand counts as one-handed, which lets the sub hand keep its entry.
    if (!main) {
        WeaponType = WEAPON_EQUIP_TYPE::ONE_HAND;
        return;
    }
    const auto* row = TableUtil::FindEquipmentTableData(main->attr_idx);
    if (!row) {
        // A weapon the tables do not know cannot be classed; its slot stays as it is and nothing else changes.
        engine::Log::Error("Not Exist Equipment : " + std::to_string(main->attr_idx));
        return;
    }
    // A row that belongs to another slot leaves WeaponType at its previous value.
    if (Extensions::ToEQUIP_SLOT_TYPE(row->equip_type) == EQUIP_SLOT_TYPE::MAIN_HAND)
        WeaponType = Extensions::ToWEAPON_EQUIP_TYPE(row->equip_type);
    NetBagData*& sub = EquipDatas[static_cast<size_t>(EQUIP_SLOT_TYPE::SUB_HAND)];
    // The look and the stats are dropped while sub still points at the entry. The record's serial
    // is zeroed too, or a later ApplyEquipData would find the entry again. As sub is a reference,
    // the last assignment empties the slot itself.
    if (WeaponType == WEAPON_EQUIP_TYPE::TWO_HAND && sub) {
        CostumeDressing::Unequip(CostumeHandler, sub->type, sub->attr_idx);
        _sheet.PlayerStats.RemoveStats(sub);
        _snapshot.PlayerData->equip_serial_1 = 0;
        sub = nullptr;
    }
}

void PlayerLoadout::RebuildCostumeHandler() {
    // A gender from the server that names none counts as unset.
    const NetPlayerData* player = _snapshot.PlayerData.get();
    // Without a record the gender is -1, which fails the range test below just as a value of MAX
    // or more does; all of them end as GENDER_TYPE::MAX. The range is tested before the cast.
    const int32_t gender = player ? player->gender : -1;
    const GENDER_TYPE genderType = gender >= 0 && gender < static_cast<int32_t>(GENDER_TYPE::MAX)
                                       ? static_cast<GENDER_TYPE>(gender)
                                       : GENDER_TYPE::MAX;
    // Replaced as a whole so that no layer of an entry since taken off remains. Hide marks set on
    // the old handler go with it, while CostumeHideFlags keeps its values.
    CostumeHandler = CostumeLayerHandler();
    CostumeDressing::SetBaseLooks(CostumeHandler, genderType, _account.JobType);
    // An entry the tables do not know is left off the look; the others are still worn.
    for (const NetBagData* entry : EquipDatas) {
        if (!entry) continue;
        engine::Log::Guarded("RebuildCostumeHandler",
                             [&] { CostumeDressing::Equip(CostumeHandler, entry->type, entry->attr_idx); });
    }
}

// Grade decides first and level only at equal grade: grade 3 at level 1 beats grade 2 at level 50.
// At equal grade and level the other entry still counts as better, so two such entries each beat
// the other and this cannot serve as a sort order. An entry missing from the tables never wins
// against a worn one.
bool PlayerLoadout::IsBetterEquipment(const NetBagData* current, const NetBagData* other) const {
    if (!other) return false;
    if (!current) return true;
    const auto* a = TableUtil::FindEquipmentTableData(current->attr_idx);
    const auto* b = TableUtil::FindEquipmentTableData(other->attr_idx);
    if (!a || !b) return false;
    return b->grade > a->grade || (b->grade == a->grade && other->level >= current->level);
}

// Keeps the record field and the flag in step for the given type. The handler is not touched, so
// the look itself changes only when the caller updates it.
void PlayerLoadout::SetCostumeHideFlag(COSTUME_EQUIP_TYPE equipType, bool isHide) {
    const int32_t v = isHide ? 1 : 0;
    NetPlayerData& p = *_snapshot.PlayerData;
    switch (equipType) {
    case COSTUME_EQUIP_TYPE::BODY: p.hide_look_body = v; break;
    case COSTUME_EQUIP_TYPE::ONE_HAND:
    case COSTUME_EQUIP_TYPE::TWO_HAND: p.hide_look_main_hand = v; break;
    case COSTUME_EQUIP_TYPE::SUB_HAND: p.hide_look_sub_hand = v; break;
    case COSTUME_EQUIP_TYPE::CHEST: p.hide_look_chest = v; break;
    case COSTUME_EQUIP_TYPE::CAPE: p.hide_look_cape = v; break;
    case COSTUME_EQUIP_TYPE::HAIR: p.hide_look_hair = v; break;
    case COSTUME_EQUIP_TYPE::HEAD: p.hide_look_head = v; break;
    case COSTUME_EQUIP_TYPE::MAKEUP: p.hide_look_face = v; break;
    default: break;
    }
    const auto i = static_cast<size_t>(equipType);
    if (i < CostumeHideFlags.size()) CostumeHideFlags[i] = v;
}

bool PlayerLoadout::IsCostumeHide(COSTUME_EQUIP_TYPE equipType) const {
    const auto i = static_cast<size_t>(equipType);
    return i < CostumeHideFlags.size() && CostumeHideFlags[i] == 1;
}

bool PlayerLoadout::EquipSlotReady(EQUIP_SLOT_TYPE slot) const {
    const auto i = static_cast<int32_t>(slot);
    return i >= 0 && i < static_cast<int32_t>(EQUIP_SLOT_COUNT);
}

// The cached battle array points into the skill list as well, so it is emptied together with the
// slots, and the reset flag makes IngameSkillData look the potions up again.
void PlayerLoadout::ClearSkillSlots() {
    ActiveSkillData = {};
    _ingameSkillMade = false;
    _ingameSkillDatas = {};
}

void PlayerLoadout::ClearLoadout() {
    EquipDatas = {};
    ClearSkillSlots();
    CostumeHideFlags = {};
}

// MAX and values beyond it give null, so a failed FindEquipSlot can be passed straight in.
NetBagData* PlayerLoadout::FindEquipBagData(EQUIP_SLOT_TYPE slot) const {
    const auto i = static_cast<size_t>(slot);
    return i < EquipDatas.size() ? EquipDatas[i] : nullptr;
}
EQUIP_SLOT_TYPE PlayerLoadout::FindEquipSlot(const NetBagData& target) const {
    // The index is tested before it is lowered, so the unsigned counter runs from size - 1 down to
    // 0 without wrapping.
    for (size_t i = EquipDatas.size(); i-- > 0;) {
        const NetBagData* e = EquipDatas[i];
        if (!e) continue;
        const bool match = target.serial_code != 0 ? e->serial_code == target.serial_code : Extensions::Compare(*e, target);
        if (match) return static_cast<EQUIP_SLOT_TYPE>(i);
    }
    return EQUIP_SLOT_TYPE::MAX;
}
EQUIP_SLOT_TYPE PlayerLoadout::FindEquipSlot(int64_t serialCode) const {
    for (size_t i = EquipDatas.size(); i-- > 0;)
        if (EquipDatas[i] && EquipDatas[i]->serial_code == serialCode) return static_cast<EQUIP_SLOT_TYPE>(i);
    return EQUIP_SLOT_TYPE::MAX;
}
// Compares addresses, not content: a copy of the worn entry is not equipped, and a null target
// never is.
bool PlayerLoadout::IsEquiped(const NetBagData* target, EQUIP_SLOT_TYPE slotType) const {
    const NetBagData* e = FindEquipBagData(slotType);
    return e && e == target;
}
// Gives the skill's attr_idx, or -1 for an empty or unknown slot. FindActiveSkillIndex goes the
// other way, from attr_idx to slot index, with the same -1.
int32_t PlayerLoadout::FindActiveSkill(SKILL_SLOT_TYPE type) const {
    const auto i = static_cast<size_t>(type);
    if (i >= ActiveSkillData.size() || !ActiveSkillData[i]) return -1;
    return ActiveSkillData[i]->attr_idx;
}
int32_t PlayerLoadout::FindActiveSkillIndex(int32_t skillAttrId) const {
    for (size_t i = 0; i < ActiveSkillData.size(); ++i)
        if (ActiveSkillData[i] && ActiveSkillData[i]->attr_idx == skillAttrId) return static_cast<int32_t>(i);
    return -1;
}
NetSkillData* PlayerLoadout::FindActiveSkillById(int64_t skillAttrId) const {
    for (NetSkillData* s : ActiveSkillData)
        if (s && s->attr_idx == skillAttrId) return s;
    return nullptr;
}
bool PlayerLoadout::IsActiveSkillSlot(int32_t slotIndex) const {
    return slotIndex >= 0 && slotIndex < static_cast<int32_t>(ActiveSkillData.size()) && ActiveSkillData[static_cast<size_t>(slotIndex)];
}
// Reads the record instead of ActiveSkillData, so it reports an id even when the skill list holds
// no such skill. It also works without a player, and an unknown slot gives 0, the id of an empty
// slot.
int64_t PlayerLoadout::FindSkillSlot(SKILL_SLOT_TYPE slot) const {
    const NetPlayerData& p = _snapshot.PlayerOrEmpty();
    switch (slot) {
    case SKILL_SLOT_TYPE::SLOT_1: return p.active_skill_idx_0;
    case SKILL_SLOT_TYPE::SLOT_2: return p.active_skill_idx_1;
    case SKILL_SLOT_TYPE::SLOT_3: return p.active_skill_idx_2;
    case SKILL_SLOT_TYPE::SLOT_4: return p.active_skill_idx_3;
    default: return 0;
    }
}
