// CostumeParam: the visual costume an actor wears in one costume slot (actor costume table).
#pragma once

#include <string>
#include <string_view>

#include "data/enums/CostumeType.h"

/// A costume slot and the visual costume name matched against the visual costume table.
struct CostumeParam {
    /// MAX until parsed.
    COSTUME_EQUIP_TYPE CostumeEquipType = COSTUME_EQUIP_TYPE::MAX;
    std::string CostumeName;

    /// Fills the fields from [COSTUME_EQUIP_TYPE,name]; both required, the name taken as text. On failure returns
    /// false, changes nothing and sets `error` when given.
    bool ParseParam(std::string_view text, std::string* error = nullptr);
    /// ParseParam into `out`.
    static bool TryParse(std::string_view text, CostumeParam& out, std::string* error = nullptr) { return out.ParseParam(text, error); }

    bool operator==(const CostumeParam&) const = default;
};
