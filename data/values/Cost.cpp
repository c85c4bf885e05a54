// Cell text form of Cost.
#include "data/values/Cost.h"

#include "data/values/BracketParser.h"
#include "data/values/CellTokens.h"

// Reads a cost cell as type and amount, or as type, table id and amount from three tokens up; out
// changes only on success.
bool Cost::TryParse(std::string_view text, Cost& out, std::string* error) {
    CellTokens tokens(text, error);
    if (tokens.Count() == 0) return tokens.Fail("no token");
    Cost cost;
    if (!tokens.ReadEnum(0, cost.RewardType)) return false;
    if (tokens.Count() > 2) {
        if (!tokens.ReadInt(1, "table id", cost.TableId) || !tokens.ReadInt(2, "amount", cost.Amount)) return false;
    } else {
        // A lone type token fails here as a missing amount.
        if (!tokens.ReadInt(1, "amount", cost.Amount)) return false;
    }
    out = cost;
    return true;
}
