// PlayerParam: a pair of integers from the server's player parameter lists (equipment, options, skills, stats).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Two 32-bit integers whose meaning the list gives (costume layer and table id, skill id and level, stat and value).
struct PlayerParam {
    int32_t Param0 = 0;
    int32_t Param1 = 0;

    PlayerParam() = default;
    PlayerParam(int32_t param0, int32_t param1) : Param0(param0), Param1(param1) {}

    /// Fills the fields from [p0,p1]; both required, later tokens ignored. On failure returns false, changes nothing
    /// and sets `error` when given.
    bool ParseParam(std::string_view text, std::string* error = nullptr);
    /// ParseParam into `out`.
    static bool TryParse(std::string_view text, PlayerParam& out, std::string* error = nullptr) { return out.ParseParam(text, error); }

    /// One pair per top-level group of a server list such as [101,3][205,1], in order. The text comes from another
    /// player's snapshot, so a malformed group is logged with its text and skipped; the other groups still count.
    static std::vector<PlayerParam> ParseList(std::string_view text);
    /// The pairs of a server parameter text such as [101,3][205,1] (blanks ignored); none for an empty text. A
    /// malformed pair is logged and skipped, the others count.
    static std::optional<std::vector<PlayerParam>> ParsePlayerParams(std::string_view text);

    bool operator==(const PlayerParam&) const = default;
};
