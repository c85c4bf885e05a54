// Cell text form of Stat.
#include "data/values/Stat.h"

#include "data/values/BracketParser.h"
#include "data/values/CellTokens.h"

// Reads type and amount into a local, so a bad amount after a good type leaves `out` whole.
bool Stat::TryParse(std::string_view text, Stat& out, std::string* error) {
    CellTokens tokens(text, error);
    Stat stat;
    if (!tokens.ReadEnum(0, stat.StatType) || !tokens.ReadInt(1, "amount", stat.Amount)) return false;
    out = stat;
    return true;
}
