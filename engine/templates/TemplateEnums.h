// The names templates give the toolkit's enumerations, one table per enumeration, shared by every reader.
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "engine/templates/TemplateInstantiator.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RecyclingScrollList.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

/// Specialised per enumeration: `kNames`, the authored name of every value.
template <class E>
struct TemplateEnumNames;

// The array size must equal the number of entries. With one entry too few, the last slot would be
// an empty name paired with the zero value, and ParseTemplateEnum would then accept empty text.
// One too many does not compile.
template <>
struct TemplateEnumNames<TextAlignment> {
    static constexpr std::array<std::pair<std::string_view, TextAlignment>, 9> kNames{{
        {"UPPER_LEFT", TextAlignment::UPPER_LEFT},     {"UPPER_CENTER", TextAlignment::UPPER_CENTER},
        {"UPPER_RIGHT", TextAlignment::UPPER_RIGHT},   {"MIDDLE_LEFT", TextAlignment::MIDDLE_LEFT},
        {"MIDDLE_CENTER", TextAlignment::MIDDLE_CENTER}, {"MIDDLE_RIGHT", TextAlignment::MIDDLE_RIGHT},
        {"LOWER_LEFT", TextAlignment::LOWER_LEFT},     {"LOWER_CENTER", TextAlignment::LOWER_CENTER},
        {"LOWER_RIGHT", TextAlignment::LOWER_RIGHT},
    }};
};

// Styles are single names and not flags, so bold italic text needs BOLD_AND_ITALIC; two names
// cannot be combined.
template <>
struct TemplateEnumNames<Label::FontStyle> {
    static constexpr std::array<std::pair<std::string_view, Label::FontStyle>, 4> kNames{{
        {"NORMAL", Label::FontStyle::NORMAL},
        {"BOLD", Label::FontStyle::BOLD},
        {"ITALIC", Label::FontStyle::ITALIC},
        {"BOLD_AND_ITALIC", Label::FontStyle::BOLD_AND_ITALIC},
    }};
};

// OVERFLOW is also a name in the vertical table. The enumeration type selects the table, so the
// two do not clash.
template <>
struct TemplateEnumNames<Label::HorizontalWrapMode> {
    static constexpr std::array<std::pair<std::string_view, Label::HorizontalWrapMode>, 2> kNames{{
        {"WRAP", Label::HorizontalWrapMode::WRAP},
        {"OVERFLOW", Label::HorizontalWrapMode::OVERFLOW},
    }};
};

// WRAP is not a name here, so authoring it as verticalOverflow reports an error and keeps the
// fallback.
template <>
struct TemplateEnumNames<Label::VerticalWrapMode> {
    static constexpr std::array<std::pair<std::string_view, Label::VerticalWrapMode>, 2> kNames{{
        {"TRUNCATE", Label::VerticalWrapMode::TRUNCATE},
        {"OVERFLOW", Label::VerticalWrapMode::OVERFLOW},
    }};
};

// Shares its four names with TextAlignment but accepts only corners: "UPPER_CENTER" is valid as an
// alignment and an error as a startCorner.
template <>
struct TemplateEnumNames<GridLayoutGroup::Corner> {
    static constexpr std::array<std::pair<std::string_view, GridLayoutGroup::Corner>, 4> kNames{{
        {"UPPER_LEFT", GridLayoutGroup::Corner::UPPER_LEFT},
        {"UPPER_RIGHT", GridLayoutGroup::Corner::UPPER_RIGHT},
        {"LOWER_LEFT", GridLayoutGroup::Corner::LOWER_LEFT},
        {"LOWER_RIGHT", GridLayoutGroup::Corner::LOWER_RIGHT},
    }};
};

// Has the same two names as the scroll direction table below, but for a different type, so each
// needs its own specialisation.
template <>
struct TemplateEnumNames<GridLayoutGroup::Axis> {
    static constexpr std::array<std::pair<std::string_view, GridLayoutGroup::Axis>, 2> kNames{{
        {"HORIZONTAL", GridLayoutGroup::Axis::HORIZONTAL},
        {"VERTICAL", GridLayoutGroup::Axis::VERTICAL},
    }};
};

// Names only the kind of limit; the number of columns or rows comes from the separate
// constraintCount property.
template <>
struct TemplateEnumNames<GridLayoutGroup::Constraint> {
    static constexpr std::array<std::pair<std::string_view, GridLayoutGroup::Constraint>, 3> kNames{{
        {"FLEXIBLE", GridLayoutGroup::Constraint::FLEXIBLE},
        {"FIXED_COLUMN_COUNT", GridLayoutGroup::Constraint::FIXED_COLUMN_COUNT},
        {"FIXED_ROW_COUNT", GridLayoutGroup::Constraint::FIXED_ROW_COUNT},
    }};
};

// Serves both horizontalFit and verticalFit.
template <>
struct TemplateEnumNames<ContentSizeFitter::FitMode> {
    static constexpr std::array<std::pair<std::string_view, ContentSizeFitter::FitMode>, 3> kNames{{
        {"UNCONSTRAINED", ContentSizeFitter::FitMode::UNCONSTRAINED},
        {"MIN_SIZE", ContentSizeFitter::FitMode::MIN_SIZE},
        {"PREFERRED_SIZE", ContentSizeFitter::FitMode::PREFERRED_SIZE},
    }};
};

// Belongs to AspectRatioFitter, although it sits next to the ContentSizeFitter table; the two
// share no names.
template <>
struct TemplateEnumNames<AspectRatioFitter::AspectMode> {
    static constexpr std::array<std::pair<std::string_view, AspectRatioFitter::AspectMode>, 5> kNames{{
        {"NONE", AspectRatioFitter::AspectMode::NONE},
        {"WIDTH_CONTROLS_HEIGHT", AspectRatioFitter::AspectMode::WIDTH_CONTROLS_HEIGHT},
        {"HEIGHT_CONTROLS_WIDTH", AspectRatioFitter::AspectMode::HEIGHT_CONTROLS_WIDTH},
        {"FIT_IN_PARENT", AspectRatioFitter::AspectMode::FIT_IN_PARENT},
        {"ENVELOPE_PARENT", AspectRatioFitter::AspectMode::ENVELOPE_PARENT},
    }};
};

template <>
struct TemplateEnumNames<ScrollRect::MovementType> {
    static constexpr std::array<std::pair<std::string_view, ScrollRect::MovementType>, 3> kNames{{
        {"UNRESTRICTED", ScrollRect::MovementType::UNRESTRICTED},
        {"ELASTIC", ScrollRect::MovementType::ELASTIC},
        {"CLAMPED", ScrollRect::MovementType::CLAMPED},
    }};
};

// The order of entries does not matter to the lookups, which compare names or values and never use
// the index.
template <>
struct TemplateEnumNames<RecyclingScrollList::ScrollDirection> {
    static constexpr std::array<std::pair<std::string_view, RecyclingScrollList::ScrollDirection>, 2> kNames{{
        {"VERTICAL", RecyclingScrollList::ScrollDirection::VERTICAL},
        {"HORIZONTAL", RecyclingScrollList::ScrollDirection::HORIZONTAL},
    }};
};

/// The authored name of `value` ("" when the table lacks it).
template <class E>
std::string_view TemplateEnumName(E value) {
    // Returns the first entry with this value. The view points to a string literal, so it stays
    // valid for the whole run.
    for (const auto& [name, v] : TemplateEnumNames<E>::kNames)
        if (v == value) return name;
    return {};
}

/// Reads `text` as one of the names of E; false (and `out` untouched) when it is none of them.
template <class E>
bool ParseTemplateEnum(std::string_view text, E& out) {
    // The comparison is exact and case-sensitive: for Label::FontStyle, "BOLD" sets out and
    // returns true, while "bold" matches nothing.
    for (const auto& [name, v] : TemplateEnumNames<E>::kNames) {
        if (name == text) {
            out = v;
            return true;
        }
    }
    return false;
}

/// Reads the enumeration authored under `key` by its name; the fallback when absent, and the fallback with an
/// error through the context when the text is none of the names.
template <class E>
E ReadTemplateEnum(const TemplateValue& props, std::string_view key, E fallback, TemplateBuildContext& context) {
    // An absent property is normal and stays silent; only text that is present but unknown reaches
    // the error below.
    const TemplateValue* v = props.Find(key);
    if (!v) return fallback;
    // E is deduced from the fallback, which also selects the name table. An enumeration without a
    // specialisation fails to compile here and needs the overload that takes a list of names.
    E out = fallback;
    if (ParseTemplateEnum(v->AsString(), out)) return out;
    context.Error("property \"" + std::string(key) + "\" has an unknown value \"" + v->AsString() + "\"");
    return fallback;
}

} // namespace engine
