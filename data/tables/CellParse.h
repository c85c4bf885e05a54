// Reading one table cell's text into a row member: each cell type through its own text parser.
#pragma once

#include <concepts>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/util/CellText.h"
#include "core/util/EnumNames.h"
#include "data/values/BracketParser.h"
#include "data/values/CellWhiteSpace.h"

/// A cell value type with `static bool TryParse(std::string_view, T&, std::string*)` (Reward, Cost, Stat, ...).
template <class T>
concept TextParsedCell = requires(std::string_view text, T& out, std::string* error) {
    { T::TryParse(text, out, error) } -> std::same_as<bool>;
};

namespace cell_detail {
/// The integer cell parse in full: white space, signs, range and the error text.
bool ParseIntCell(std::string_view text, int32_t& out, std::string* error);
} // namespace cell_detail

/// An empty cell leaves the member at its default; every other text must parse, or `error` says why.
inline bool ParseCell(std::string_view text, int32_t& out, std::string* error) {
    // Most integer cells are a few plain digits, read here without a call; nine digits cannot leave the range.
    if (!text.empty() && text.size() <= 9) {
        int32_t value = 0;
        size_t i = 0;
        for (; i < text.size(); ++i) {
            const unsigned digit = static_cast<unsigned char>(text[i]) - unsigned{'0'};
            if (digit > 9) break;
            value = value * 10 + static_cast<int32_t>(digit);
        }
        if (i == text.size()) {
            out = value;
            return true;
        }
    }
    return cell_detail::ParseIntCell(text, out, error);
}
bool ParseCell(std::string_view text, bool& out, std::string* error);
bool ParseCell(std::string_view text, std::string& out, std::string* error);

namespace cell_detail {
/// "'text'" followed by `what` and `detail`: built out of line, so the templates below inline no string concatenation.
std::string QuotedCellError(std::string_view text, std::string_view what, std::string_view detail = {});
/// Stack room for the views of one list cell, so a usual list is read without an allocation; a longer one spills
/// to the heap. Lives longer than the lists made from it.
class ViewRoom {
public:
    ViewRoom() = default;
    ViewRoom(const ViewRoom&) = delete;
    ViewRoom& operator=(const ViewRoom&) = delete;
    /// An empty list in this room, with room already made for the usual number of views.
    std::pmr::vector<std::string_view> List() {
        std::pmr::vector<std::string_view> views(&_arena);
        views.reserve(kViews);
        return views;
    }

private:
    static constexpr size_t kViews = 16;
    std::array<std::byte, kViews * sizeof(std::string_view)> _room;
    std::pmr::monotonic_buffer_resource _arena{_room.data(), _room.size()};
};
/// True when the text is "[]" once its white space is left out (the empty list); copies nothing.
bool IsEmptyList(std::string_view text);
/// The most groups FlatGroups hands back.
inline constexpr size_t kFlatGroups = 16;
/// The groups of a list cell that is nothing but whole, non-empty groups side by side ("[GOLD,100][ITEM,5,1]"),
/// with no bracket inside a group and no white space anywhere: the groups the bracket parser would find, found
/// in one pass without its clean copy and list. Their number, or 0 when the text has any other shape or more than
/// kFlatGroups groups, which the bracket parser then reads.
size_t FlatGroups(std::string_view text, std::array<std::string_view, kFlatGroups>& groups);
/// Tokens of a list of plain values ([1,2,3] or [1][2]); "[]" and an empty text are the empty list.
std::vector<std::string> ListTokens(std::string_view text);
} // namespace cell_detail

template <NamedEnum E>
bool ParseCell(std::string_view text, E& out, std::string* error) {
    const std::string_view trimmed = TrimCellWhiteSpace(text);
    if (trimmed.empty()) return true;
    if (TryParseEnum(trimmed, out)) return true;
    if (error) *error = cell_detail::QuotedCellError(trimmed, " is no ", EnumTypeName<E>());
    return false;
}

template <TextParsedCell T>
bool ParseCell(std::string_view text, T& out, std::string* error) {
    if (TrimCellWhiteSpace(text).empty()) return true;
    return T::TryParse(text, out, error);
}


/// Lists of ints, enumerations and strings are the flat tokens of the cell ([1,2,3]).
template <class T>
    requires(std::same_as<T, int32_t> || std::same_as<T, std::string> || NamedEnum<T>)
bool ParseCell(std::string_view text, std::vector<T>& out, std::string* error) {
    // Tokens are viewed in the cell text (or its one clean copy), not copied one string each; the views of a
    // usual list stay on the stack.
    std::string storage;
    cell_detail::ViewRoom room;
    std::pmr::vector<std::string_view> tokens = room.List();
    BracketParser::ParseBracketViews(text, storage, tokens);
    if (tokens.size() == 1 && tokens.front().empty()) tokens.clear();
    std::vector<T> parsed;
    parsed.reserve(tokens.size());
    for (const std::string_view token : tokens) {
        T value{};
        if constexpr (std::same_as<T, std::string>) {
            value.assign(token);
        } else {
            if (token.empty()) {
                if (error) *error = cell_detail::QuotedCellError(text, ": empty list entry");
                return false;
            }
            if (!ParseCell(token, value, error)) return false;
        }
        parsed.push_back(std::move(value));
    }
    out = std::move(parsed);
    return true;
}

/// Lists of cell values are one bracket group per value ([GOLD,100][ITEM,1001,2]); "[]" is the empty list.
template <TextParsedCell T>
bool ParseCell(std::string_view text, std::vector<T>& out, std::string* error) {
    std::vector<T> parsed;
    std::array<std::string_view, cell_detail::kFlatGroups> flat;
    if (const size_t count = cell_detail::FlatGroups(text, flat)) {
        parsed.reserve(count);
        for (size_t i = 0; i < count; ++i) {
            T value{};
            if (!T::TryParse(flat[i], value, error)) return false;
            parsed.push_back(std::move(value));
        }
        out = std::move(parsed);
        return true;
    }
    if (cell_detail::IsEmptyList(text)) {
        out.clear();
        return true;
    }
    std::string storage;
    cell_detail::ViewRoom room;
    std::pmr::vector<std::string_view> groups = room.List();
    BracketParser::ParseBracketListViews(text, storage, groups);
    parsed.reserve(groups.size());
    for (const std::string_view group : groups) {
        T value{};
        if (!T::TryParse(group, value, error)) return false;
        parsed.push_back(std::move(value));
    }
    out = std::move(parsed);
    return true;
}
