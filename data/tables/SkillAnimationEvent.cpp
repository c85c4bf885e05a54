// The text form of a skill animation event.
#include "data/tables/SkillTables.h"

#include "data/values/CellTokens.h"

bool SkillAnimationEvent::TryParse(std::string_view text, SkillAnimationEvent& out, std::string* error) {
    CellTokens tokens(text, error);
    int32_t ratio = 0;
    if (!tokens.ReadInt(0, "event frame ratio", ratio)) return false;
    out.EventFrameRatio = ratio;
    return true;
}
