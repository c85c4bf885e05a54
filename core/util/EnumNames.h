// Names of enumeration values, and reading an enumeration token of table or server text by name or number.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/util/CellText.h"

/// One enumerator and the name tables write it with.
template <class E>
struct EnumName {
    std::string_view Name;
    E Value;
};

/// Specialised beside each enumeration with `static constexpr std::array<EnumName<E>, N> Names`, in declaration
/// order, and optionally `static constexpr std::string_view TypeName` for error texts.
template <class E>
struct EnumTraits;

/// An enumeration whose value names are known.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires { EnumTraits<E>::Names; };

/// The enumeration's name for error texts ("enumeration" when its traits give none).
template <NamedEnum E>
constexpr std::string_view EnumTypeName() {
    if constexpr (requires { EnumTraits<E>::TypeName; }) {
        return EnumTraits<E>::TypeName;
    } else {
        return "enumeration";
    }
}

/// Reads an enumeration token: a value name (exact case), or a 32-bit decimal number taken as the value itself
/// (also one that names no value). Returns false, leaving `out` unchanged, otherwise.
template <NamedEnum E>
bool TryParseEnum(std::string_view text, E& out) {
    for (const auto& entry : EnumTraits<E>::Names) {
        if (entry.Name == text) {
            out = entry.Value;
            return true;
        }
    }
    int32_t number = 0;
    if (!TryParseInt32(text, number)) return false;
    out = static_cast<E>(number);
    return true;
}

/// The name of a value; empty when no enumerator has it.
template <NamedEnum E>
constexpr std::string_view EnumToName(E value) {
    for (const auto& entry : EnumTraits<E>::Names) {
        if (entry.Value == value) return entry.Name;
    }
    return {};
}

/// The name of a value, or its number when it has none (for log lines and error texts).
template <NamedEnum E>
std::string EnumToNameOrNumber(E value) {
    const std::string_view name = EnumToName(value);
    if (!name.empty()) return std::string(name);
    return std::to_string(static_cast<std::underlying_type_t<E>>(value));
}
