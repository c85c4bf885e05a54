// CostumeLayerHandler: the layer cells, the fallback from costume to equipment to base, and the outfit signature.
#include "data/costume/CostumeLayerHandler.h"

namespace {
// Both GetCostume overloads return a reference, so an out-of-range slot or layer needs an empty
// string that outlives the call; a local one would dangle.
const std::string kEmpty;
} // namespace

void CostumeLayerHandler::Init() {
    for (auto& slot : _costumeLayers)
        for (std::string& name : slot) name.clear();
    _isHideCostumes.fill(false);
}

void CostumeLayerHandler::EquipCostume(COSTUME_LAYER_TYPE layer, COSTUME_EQUIP_TYPE slot, std::string_view name) {
    if (!ValidSlot(slot) || !ValidLayer(layer)) return;
    // Cells are indexed slot first, layer second, the reverse of the parameter order.
    _costumeLayers[static_cast<size_t>(slot)][static_cast<size_t>(layer)].assign(name);
    _isDirty = true;
}

void CostumeLayerHandler::UnequipCostume(COSTUME_LAYER_TYPE layer, COSTUME_EQUIP_TYPE slot) {
    // The empty view leaves an empty name, which the effective look reads as nothing on that
    // layer.
    EquipCostume(layer, slot, {});
}

const std::string& CostumeLayerHandler::GetCostume(COSTUME_LAYER_TYPE layer, COSTUME_EQUIP_TYPE slot) const {
    if (!ValidSlot(slot) || !ValidLayer(layer)) return kEmpty;
    return _costumeLayers[static_cast<size_t>(slot)][static_cast<size_t>(layer)];
}

const std::string& CostumeLayerHandler::GetCostume(COSTUME_EQUIP_TYPE slot) const {
    if (!ValidSlot(slot)) return kEmpty;
    const auto& cells = _costumeLayers[static_cast<size_t>(slot)];
    const std::string& costume = cells[static_cast<size_t>(COSTUME_LAYER_TYPE::COSTUME)];
    // A hidden or empty costume falls through: with cells base "a", equipment "" and costume "c",
    // the look is "c", and "a" once the slot is hidden.
    if (!_isHideCostumes[static_cast<size_t>(slot)] && !costume.empty()) return costume;
    const std::string& equipment = cells[static_cast<size_t>(COSTUME_LAYER_TYPE::EQUIPMENT)];
    if (!equipment.empty()) return equipment;
    return cells[static_cast<size_t>(COSTUME_LAYER_TYPE::BASE)];
}

void CostumeLayerHandler::SetHideCostume(COSTUME_EQUIP_TYPE slot, bool hide) {
    if (!ValidSlot(slot)) return;
    // The costume's name stays in its cell, so clearing the flag shows it again.
    _isHideCostumes[static_cast<size_t>(slot)] = hide;
    _isDirty = true;
}

bool CostumeLayerHandler::IsHide(COSTUME_EQUIP_TYPE slot) const {
    return ValidSlot(slot) && _isHideCostumes[static_cast<size_t>(slot)];
}

std::string CostumeLayerHandler::OutfitSignature() const {
    // Each name goes in with its length, so no name can pass for two.
    std::string signature = std::to_string(static_cast<int32_t>(_genderType));
    for (size_t slot = 0; slot < SlotCount; ++slot) {
        const std::string& look = GetCostume(static_cast<COSTUME_EQUIP_TYPE>(slot));
        // A male handler whose only look is body "base" starts "0|4:base|0:", and each further
        // empty slot adds "|0:".
        signature += '|' + std::to_string(look.size()) + ':' + look;
    }
    return signature;
}
