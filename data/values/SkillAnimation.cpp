// Cell text form of SkillAnimation.
#include "data/values/SkillAnimation.h"

#include "data/values/BracketParser.h"
#include "data/values/CellTokens.h"

// Reads the four tokens in order into a local, stopping at the first that fails, and moves the
// result into `out` only when all are read.
bool SkillAnimation::TryParse(std::string_view text, SkillAnimation& out, std::string* error) {
    CellTokens tokens(text, error);
    SkillAnimation parsed;
    if (!tokens.ReadText(0, "animation name", parsed.AnimationName) || !tokens.ReadInt(1, "start", parsed.StartPercentRatio) ||
        !tokens.ReadInt(2, "end", parsed.EndPercentRatio) || !tokens.ReadInt(3, "speed", parsed.SpeedRatio)) {
        return false;
    }
    out = std::move(parsed);
    return true;
}
