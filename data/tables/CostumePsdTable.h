// CostumePsdTable: the layer layout of a costume drawing (its canvas size and where each layer sits on it).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/enums/CostumeType.h"
#include "data/tables/TableEnums.h"

/// One layer of a costume drawing: its name, its rectangle on the canvas in pixels (from the bottom-left corner),
/// and the equip and skeleton slot it dresses.
struct CostumePsdTable_costume_layer_data {
    std::string Name;
    int32_t LeftPosition = 0;
    int32_t BottomPosition = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    COSTUME_EQUIP_TYPE EquipType = COSTUME_EQUIP_TYPE::BODY;
    COSTUME_SLOT_TYPE SlotType = COSTUME_SLOT_TYPE::w_1hd;

    bool operator==(const CostumePsdTable_costume_layer_data&) const = default;
};

/// A drawing's layout. Nothing in the client reads it and no file of it is loaded; unlike the table manager's
/// tables it has no key and no lookups.
class CostumePsdTable {
public:
    using costume_layer_data = CostumePsdTable_costume_layer_data;

    /// The drawing's canvas size in pixels.
    int32_t PsdWidth = 0;
    int32_t PsdHeight = 0;
    /// The layers; absent until a file has been read into the table.
    std::optional<std::vector<costume_layer_data>> CostumeLayerDatas;
};
