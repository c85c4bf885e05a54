// Plain cell parsers: integers, booleans, text, and list tokens.
#include "data/tables/CellParse.h"

// Parses the cells the header does not read inline and tests the shape of list cells. An empty
// integer or boolean cell succeeds and leaves `out` alone, so the caller's default stands; a
// failure returns false and writes `error` only when it is not null. For lists of cell values the
// header tries FlatGroups, then IsEmptyList, then the bracket parser.
bool cell_detail::ParseIntCell(std::string_view text, int32_t& out, std::string* error) {
    const std::string_view trimmed = TrimCellWhiteSpace(text);
    if (trimmed.empty()) return true;
    if (TryParseInt32(trimmed, out)) return true;
    if (error) *error = cell_detail::QuotedCellError(trimmed, " is not a 32-bit decimal integer");
    return false;
}

bool ParseCell(std::string_view text, bool& out, std::string* error) {
    const std::string_view t = TrimCellWhiteSpace(text);
    if (t.empty()) return true;
    if (t == "1" || t == "true" || t == "TRUE" || t == "True") return out = true, true;
    if (t == "0" || t == "false" || t == "FALSE" || t == "False") return out = false, true;
    if (error) *error = cell_detail::QuotedCellError(t, " is not a boolean (true, false, 1 or 0)");
    return false;
}

bool ParseCell(std::string_view text, std::string& out, std::string*) {
    // The text is kept untrimmed, and an empty cell overwrites the old value.
    out.assign(text);
    return true;
}

std::vector<std::string> cell_detail::ListTokens(std::string_view text) {
    std::vector<std::string> tokens = BracketParser::ParseBracket(text);
    if (tokens.size() == 1 && tokens.front().empty()) tokens.clear();
    return tokens;
}

std::string cell_detail::QuotedCellError(std::string_view text, std::string_view what, std::string_view detail) {
    std::string message;
    message.reserve(text.size() + what.size() + detail.size() + 2);
    message += '\'';
    message += text;
    message += '\'';
    message += what;
    message += detail;
    return message;
}

bool cell_detail::IsEmptyList(std::string_view text) {
    constexpr std::string_view kEmpty = "[]";
    size_t matched = 0;
    for (size_t i = 0; i < text.size();) {
        // A bracket is never white space, so the next bracket is matched before the white-space test.
        if (matched < kEmpty.size() && text[i] == kEmpty[matched]) {
            ++matched;
            ++i;
            continue;
        }
        // White space is skipped by its full length; zero means some other character, such as the
        // last bracket of "[]]".
        const size_t skip = WhiteSpaceLengthAt(text, i);
        if (skip == 0) return false;
        i += skip;
    }
    // A lone "[" or an empty text ends here with fewer than two matches and is not the empty list.
    return matched == kEmpty.size();
}

size_t cell_detail::FlatGroups(std::string_view text, std::array<std::string_view, kFlatGroups>& groups) {
    size_t count = 0;
    for (size_t open = 0; open < text.size();) {
        if (text[open] != '[' || count == groups.size()) return 0;
        size_t close = open + 1;
        for (; close < text.size(); ++close) {
            const auto b = static_cast<unsigned char>(text[close]);
            if (b == ']') break;
            if (b == '[' || kCellWhiteSpaceLead[b]) return 0;
        }
        // Unclosed, or an empty group: the bracket parser's reading of those is its own.
        if (close == text.size() || close == open + 1) return 0;
        // For "[GOLD,100][ITEM,5,1]" the first pass has open 0 and close 9 and stores 10
        // characters; the second starts at 10 and ends at 19, giving 2. After a return of 0 the
        // entries already stored must not be used.
        groups[count++] = text.substr(open, close - open + 1);
        open = close + 1;
    }
    return count;
}
