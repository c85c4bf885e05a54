// Cell text form of CostumeParam.
#include "data/values/CostumeParam.h"

#include "data/values/BracketParser.h"
#include "data/values/CellTokens.h"

// Reads both tokens into a local and moves it over this object last, so a bad name cannot leave a
// half-changed slot.
bool CostumeParam::ParseParam(std::string_view text, std::string* error) {
    CellTokens tokens(text, error);
    CostumeParam parsed;
    if (!tokens.ReadEnum(0, parsed.CostumeEquipType) || !tokens.ReadText(1, "costume name", parsed.CostumeName)) return false;
    *this = std::move(parsed);
    return true;
}
