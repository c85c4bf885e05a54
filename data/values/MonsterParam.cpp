// Cell text form of MonsterParam.
#include "data/values/MonsterParam.h"

#include "data/values/BracketParser.h"
#include "data/values/CellTokens.h"

// Parses into a fresh local and assigns it whole at the end, so values from an earlier parse never
// survive a shorter cell.
bool MonsterParam::ParseParam(std::string_view text, std::string* error) {
    CellTokens tokens(text, error);
    MonsterParam parsed;
    if (!tokens.ReadInt(0, "id", parsed.Id) || !tokens.ReadInt(1, "level", parsed.Level)) return false;
    // [101,5,2] gives ParamValue_0 2 and ParamValue_1 0; a token that is present but unreadable
    // fails the cell.
    if (tokens.Has(2) && !tokens.ReadInt(2, "parameter 0", parsed.ParamValue_0)) return false;
    if (tokens.Has(3) && !tokens.ReadInt(3, "parameter 1", parsed.ParamValue_1)) return false;
    *this = parsed;
    return true;
}
