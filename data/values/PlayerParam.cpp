// Cell text form of PlayerParam and the server list parse.
#include "data/values/PlayerParam.h"

#include "data/values/BracketParser.h"
#include "data/values/CellTokens.h"
#include "engine/base/Log.h"

// Turns bracket text into integer pairs: ParsePlayerParams strips blanks and hands over to
// ParseList, which splits the text into groups and runs ParseParam on each.
bool PlayerParam::ParseParam(std::string_view text, std::string* error) {
    CellTokens tokens(text, error);
    PlayerParam parsed;
    if (!tokens.ReadInt(0, "parameter 0", parsed.Param0) || !tokens.ReadInt(1, "parameter 1", parsed.Param1)) return false;
    *this = parsed;
    return true;
}

std::vector<PlayerParam> PlayerParam::ParseList(std::string_view text) {
    std::vector<PlayerParam> params;
    std::string storage;
    std::vector<std::string_view> groups;
    // The views may point into `storage`, so it must stay alive and unchanged until the loop ends.
    BracketParser::ParseBracketListViews(text, storage, groups);
    for (const std::string_view group : groups) {
        PlayerParam param;
        std::string error;
        if (param.ParseParam(group, &error)) {
            params.push_back(param);
        } else {
            engine::Log::Warning("player parameter group skipped: " + error);
        }
    }
    return params;
}

std::optional<std::vector<PlayerParam>> PlayerParam::ParsePlayerParams(std::string_view text) {
    // Tests the raw text, so one made of blanks alone passes and still returns a vector, not
    // nullopt.
    if (text.empty()) return std::nullopt;
    std::string compact;
    compact.reserve(text.size());
    // "[101, 3] [205,1]" becomes "[101,3][205,1]".
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') compact.push_back(c);
    return ParseList(compact);
}
