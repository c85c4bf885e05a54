// Reading the tokens of a parsed cell one by one, with error texts that name the token and what it should be.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/util/CellText.h"
#include "core/util/EnumNames.h"
#include "data/values/BracketParser.h"

/// Tokens of one cell text with the error sink of its parse; each Read sets the error and returns false on failure.
class CellTokens {
public:
    /// The bracket tokens of `text` (as BracketParser::ParseBracket reads them), viewed in the text where it can;
    /// `text` is also the whole cell text quoted in error texts and must outlive the tokens.
    CellTokens(std::string_view text, std::string* error) : _text(text), _error(error) {
        _tokens.reserve(kInlineTokens);
        BracketParser::ParseBracketViews(text, _storage, _tokens);
    }
    /// Tokens made elsewhere.
    CellTokens(std::string_view text, std::vector<std::string> tokens, std::string* error)
        : _text(text), _owned(std::move(tokens)), _error(error) {
        _tokens.assign(_owned.begin(), _owned.end());
    }
    CellTokens(const CellTokens&) = delete;
    CellTokens& operator=(const CellTokens&) = delete;

    std::size_t Count() const { return _tokens.size(); }
    bool Has(std::size_t index) const { return index < _tokens.size(); }
    std::string_view At(std::size_t index) const { return _tokens[index]; }

    /// Fails with "'<text>': <what> missing" when there is no token `index`.
    bool Require(std::size_t index, std::string_view what) {
        if (Has(index)) return true;
        return Fail(std::string(what) + " missing");
    }

    /// Token `index` as a 32-bit decimal integer.
    bool ReadInt(std::size_t index, std::string_view what, int32_t& out) {
        if (!Require(index, what)) return false;
        if (TryParseInt32(_tokens[index], out)) return true;
        return Fail(std::string(what) + " '" + std::string(_tokens[index]) + "' is not a 32-bit decimal integer");
    }

    /// Token `index` as an enumeration value by name or number.
    template <NamedEnum E>
    bool ReadEnum(std::size_t index, E& out) {
        if (!Require(index, EnumTypeName<E>())) return false;
        if (TryParseEnum(_tokens[index], out)) return true;
        // Appended, not "'" + std::string(...): GCC 12 takes the insert at the front for an overlapping copy
        // (-Wrestrict) in optimised builds.
        std::string message = "'";
        message.append(_tokens[index]).append("' is no ").append(EnumTypeName<E>());
        return Fail(message);
    }

    /// Token `index` as text.
    bool ReadText(std::size_t index, std::string_view what, std::string& out) {
        if (!Require(index, what)) return false;
        out.assign(_tokens[index]);
        return true;
    }

    /// Sets the error text, prefixed with the cell text, and returns false.
    bool Fail(std::string_view message) {
        if (!_error) return false;
        // Server lists can be long; a log line only needs enough of the text to find it.
        constexpr std::size_t kQuoted = 80;
        std::string quoted(_text.substr(0, kQuoted));
        if (_text.size() > kQuoted) quoted += "...";
        *_error = "'" + quoted + "': " + std::string(message);
        return false;
    }

private:
    std::string_view _text;
    /// The text without its white space, when it held some: what the tokens view.
    std::string _storage;
    std::vector<std::string> _owned;
    // A cell value is a handful of tokens: their views live in this object, and only a longer list reaches the heap.
    static constexpr std::size_t kInlineTokens = 8;
    std::array<std::byte, kInlineTokens * sizeof(std::string_view)> _room;
    std::pmr::monotonic_buffer_resource _arena{_room.data(), _room.size()};
    std::pmr::vector<std::string_view> _tokens{&_arena};
    std::string* _error;
};
