// VisualCostumeTable: every visual costume — its name, equip slot, the sprites it puts on skeleton slots and the
// slots it hides — answered by searches over its row list.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/enums/CostumeType.h"
#include "data/tables/TableClasses.h"
#include "data/tables/TableEnums.h"
#include "engine/assets/Fwd.h"

namespace engine {
class Sprite;
}

/// One sprite of a costume. Cell text of a list: [Id,SlotType,VisualSpritePath][...].
struct VisualCostumeTable_costume_parts {
    int32_t Id = 0;
    COSTUME_SLOT_TYPE SlotType = COSTUME_SLOT_TYPE::w_1hd;
    std::string VisualSpritePath;

    /// The bundle holding the texture: the two folders above the file name, lower-cased and joined
    /// (a/b/costume/body/knight/knight_01 -> bodyknight). Empty (and logged) for a path of fewer than three pieces.
    std::string GetBundleName() const;
    /// The part's sprite: its whole texture, pivot at the centre, the engine's default scale. Made on first use and
    /// shared afterwards; made again once the engine has destroyed it. Null (nothing kept) when the path names no
    /// bundle or the texture cannot be loaded.
    std::shared_ptr<engine::Sprite> VisualSprite() const;

    static bool TryParse(std::string_view text, VisualCostumeTable_costume_parts& out, std::string* error = nullptr);
    /// Parts are equal by what the cell says; the image loaded on use is no part of the value.
    bool operator==(const VisualCostumeTable_costume_parts& o) const {
        return Id == o.Id && SlotType == o.SlotType && VisualSpritePath == o.VisualSpritePath;
    }

private:
    mutable std::shared_ptr<engine::Sprite> _visualSprite;
};

#define VISUALCOSTUMETABLE_VISUAL_COSTUME_DATA_COLUMNS(X) \
    X(int32_t, Idx)                                      \
    X(std::string, Name)                                 \
    X(COSTUME_EQUIP_TYPE, EquipType)                     \
    X(std::vector<VisualCostumeTable_costume_parts>, Parts) \
    X(std::vector<COSTUME_SLOT_TYPE>, HideSlots)
TABLE_ROW(VisualCostumeTable_visual_costume_data, VISUALCOSTUMETABLE_VISUAL_COSTUME_DATA_COLUMNS)

/// The VisualCostume table. Rows by list order; its own Idx map for authoring.
class VisualCostumeTable : public TableRows<VisualCostumeTable_visual_costume_data> {
public:
    using visual_costume_data = VisualCostumeTable_visual_costume_data;
    using costume_parts = VisualCostumeTable_costume_parts;
    using Map = RowMap<int32_t, visual_costume_data>;
    /// The Idx block size per equip type.
    static constexpr int32_t COSTUME_EQUIP_IDX_VALUE = 100000;
    VisualCostumeTable();
    ~VisualCostumeTable() override;

    /// The first row with exactly this name (case-sensitive) and equip type; null when none.
    const visual_costume_data* FindCostumeData(std::string_view name, COSTUME_EQUIP_TYPE costumeEquipType) const;
    /// The first row with this Idx; null when none.
    const visual_costume_data* FindCostumeData(int32_t idx) const;
    /// Idx -> row, built on first use (a repeated Idx is reported; the first row is kept).
    const Map& GetCostumeDictionary() const;
    int32_t GetCostumeEquipTypeCount(COSTUME_EQUIP_TYPE equipType) const;
    /// The Idx a new row of that equip type takes: count + type x block + block.
    int32_t GetCostumeEquipTypeIdx(COSTUME_EQUIP_TYPE equipType) const;

protected:
    void OnRowsReplaced() override;

private:
    mutable std::optional<Map> _costumeDictionary;
};

#undef TABLE_IN_VISUAL_COSTUME
#define TABLE_IN_VISUAL_COSTUME(...) __VA_ARGS__
TABLE_AREA_CLASSES
#undef TABLE_IN_VISUAL_COSTUME
#define TABLE_IN_VISUAL_COSTUME(...)
