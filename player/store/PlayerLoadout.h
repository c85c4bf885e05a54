// PlayerLoadout: what the played character wears and uses: the equip slots, the active skill slots, the costume
// hide flags, the look dressed from them and the weapon kind.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "data/costume/CostumeLayerHandler.h"
#include "data/enums/CostumeType.h"
#include "data/enums/EquipType.h"
#include "player/store/PlayerTypes.h"

class PlayerAccount;
class PlayerBags;
class PlayerSnapshot;
class PlayerStatSheet;
struct NetSkillData;

/// A part of the player store. Every slot points at an entry the store's lists own (null = empty); the lists'
/// setters and removals clear the slots that pointed into them. Main thread only.
class PlayerLoadout {
public:
    static constexpr int32_t HP_POTION_SKILL_ID = 1000;
    static constexpr int32_t MP_POTION_SKILL_ID = 1100;
    static constexpr size_t EQUIP_SLOT_COUNT = static_cast<size_t>(EQUIP_SLOT_TYPE::MAX);
    static constexpr size_t ACTIVE_SKILL_SLOT_COUNT = 4;
    static constexpr size_t COSTUME_HIDE_COUNT = static_cast<size_t>(COSTUME_EQUIP_TYPE::MAX);

    /// The look follows the record's gender and the account's job; the slots are found in the bags and skills.
    PlayerLoadout(const PlayerAccount& account, PlayerSnapshot& snapshot, const PlayerBags& bags, PlayerStatSheet& sheet);

    std::array<int32_t, COSTUME_HIDE_COUNT> CostumeHideFlags{};
    /// The look of the player's own character per costume slot and layer; the world character and the UI character
    /// are dressed from it.
    CostumeLayerHandler CostumeHandler;
    /// The equipped entry per EQUIP_SLOT_TYPE (null = empty); always an entry owned by EquipmentDatas or CostumeDatas.
    std::array<NetBagData*, EQUIP_SLOT_COUNT> EquipDatas{};
    /// The skill of each active slot (null = empty); always an entry owned by SkillDatas.
    std::array<NetSkillData*, ACTIVE_SKILL_SLOT_COUNT> ActiveSkillData{};
    WEAPON_EQUIP_TYPE WeaponType = WEAPON_EQUIP_TYPE::ONE_HAND;

    /// The skills handed to battle: potions found on first use, active slots refreshed on every read.
    const std::array<NetSkillData*, static_cast<size_t>(ACTIVE_SKILL_SLOT_TYPE::MAX)>& IngameSkillData();

    // ---- Slots of the record ----
    /// Slots from the record's equip serials, then the look and the weapon kind from them.
    void ApplyEquipData();
    /// Active slots from the record's skill ids.
    void ApplyActiveSkillData();
    /// Hide flags from the record, hiding those layers of the look.
    void ApplyCostumeHideOption();
    /// The weapon kind from the main hand; a two-handed weapon takes the sub hand's entry off.
    void OnChangeEquipDatas();
    /// A new costume layer set from the equipped entries, the record's gender and the job.
    void RebuildCostumeHandler();
    bool IsBetterEquipment(const NetBagData* currentEquipment, const NetBagData* otherEquipment) const;
    void SetCostumeHideFlag(COSTUME_EQUIP_TYPE equipType, bool isHide);
    bool IsCostumeHide(COSTUME_EQUIP_TYPE equipType) const;
    /// Whether `slot` is one of the equip slots.
    bool EquipSlotReady(EQUIP_SLOT_TYPE slot) const;
    /// Empties the active slots and the battle's skill array.
    void ClearSkillSlots();
    /// Empties every slot and flag (a store with no player).
    void ClearLoadout();

    // ---- Lookups ----
    NetBagData* FindEquipBagData(EQUIP_SLOT_TYPE slot) const;
    /// The highest slot holding the entry (by serial code, or by content for serial 0); MAX when none.
    EQUIP_SLOT_TYPE FindEquipSlot(const NetBagData& target) const;
    EQUIP_SLOT_TYPE FindEquipSlot(int64_t serialCode) const;
    bool IsEquiped(const NetBagData* target, EQUIP_SLOT_TYPE slotType) const;
    int32_t FindActiveSkill(SKILL_SLOT_TYPE type) const;
    int32_t FindActiveSkillIndex(int32_t skillAttrId) const;
    NetSkillData* FindActiveSkillById(int64_t skillAttrId) const;
    bool IsActiveSkillSlot(int32_t slotIndex) const;
    int64_t FindSkillSlot(SKILL_SLOT_TYPE slot) const;

private:
    const PlayerAccount& _account;
    PlayerSnapshot& _snapshot;
    const PlayerBags& _bags;
    PlayerStatSheet& _sheet;
    bool _ingameSkillMade = false;
    std::array<NetSkillData*, static_cast<size_t>(ACTIVE_SKILL_SLOT_TYPE::MAX)> _ingameSkillDatas{};
};
