// CostumeLayerHandler: a character's look per costume slot and layer (base, equipment, costume) with hide flags.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "data/enums/CostumeType.h"
#include "data/enums/GenderType.h"

/// A value type: the player data store keeps the one of the player's own character; every other character's
/// visual costume component holds its own. The effective look of a slot is its COSTUME cell (unless the slot is
/// hidden), else its EQUIPMENT cell, else its BASE cell.
class CostumeLayerHandler {
public:
    static constexpr size_t SlotCount = static_cast<size_t>(COSTUME_EQUIP_TYPE::MAX);
    static constexpr size_t LayerCount = static_cast<size_t>(COSTUME_LAYER_TYPE::MAX);

    /// Every name empty, every hide flag clear; gender and the dirty flag are left as they are.
    void Init();
    /// Stores the name in that cell and marks the handler dirty; nothing for a slot or layer out of range.
    void EquipCostume(COSTUME_LAYER_TYPE layer, COSTUME_EQUIP_TYPE slot, std::string_view name);
    /// Empties that cell and marks the handler dirty.
    void UnequipCostume(COSTUME_LAYER_TYPE layer, COSTUME_EQUIP_TYPE slot);
    /// The cell as stored ("" for a slot or layer out of range).
    const std::string& GetCostume(COSTUME_LAYER_TYPE layer, COSTUME_EQUIP_TYPE slot) const;
    /// The effective look of the slot; "" for MAX.
    const std::string& GetCostume(COSTUME_EQUIP_TYPE slot) const;
    /// Stores the hide flag of the slot's COSTUME layer and marks the handler dirty.
    void SetHideCostume(COSTUME_EQUIP_TYPE slot, bool hide);
    bool IsHide(COSTUME_EQUIP_TYPE slot) const;
    /// Stores the gender without marking the handler dirty.
    void SetGender(GENDER_TYPE gender) { _genderType = gender; }
    GENDER_TYPE GenderType() const { return _genderType; }
    /// The layers were turned into a visual: clears the dirty flag.
    void Apply() { _isDirty = false; }
    bool IsDirty() const { return _isDirty; }

    /// The effective looks of the twelve slots and the gender in one text: two handlers show the same outfit
    /// exactly when their signatures are equal.
    std::string OutfitSignature() const;

private:
    static bool ValidSlot(COSTUME_EQUIP_TYPE slot) {
        return static_cast<int32_t>(slot) >= 0 && static_cast<size_t>(slot) < SlotCount;
    }
    static bool ValidLayer(COSTUME_LAYER_TYPE layer) {
        return static_cast<int32_t>(layer) >= 0 && static_cast<size_t>(layer) < LayerCount;
    }

    std::array<std::array<std::string, LayerCount>, SlotCount> _costumeLayers{};
    std::array<bool, SlotCount> _isHideCostumes{};
    GENDER_TYPE _genderType = GENDER_TYPE::MAX;
    bool _isDirty = true;
};
