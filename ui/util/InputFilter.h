// InputFilter: sits beside a text input field and refuses typed characters of chosen classes and emoji.
#pragma once

#include <string>
#include <string_view>

#include "engine/base/Object.h"
#include "engine/scene/Component.h"
#include "player/filter/StringFilter.h"

namespace engine {
class InputField;
}

/// Added after the input field on the same object: when created it hands the field its per-character check.
class InputFilter : public engine::Component {
public:
    /// The character classes to refuse (set when the scene is built).
    StringFilter::STRING_FILTER_TYPE _filterType = StringFilter::STRING_FILTER_TYPE::NONE;
    /// Kept with the component's settings; the filter does not read it.
    bool _isAllowWhiteSpace = false;
    /// The "refuse" answer to the input field.
    static constexpr char16_t _emptyChar = 0;

    /// The character to insert for `addedChar` (a UTF-16 unit as typed): _emptyChar when it is emoji-like or of a
    /// refused class, else `addedChar`.
    char16_t OnValidateInput(std::string_view text, int charIndex, char16_t addedChar) const;
    /// Whether the field's whole text holds a refused character; false without a field.
    bool IsFiltering() const;
    /// The input field on the same object, fetched when the component was created; null without one.
    engine::InputField* TextInputFilter() const { return _textInputFilter.Get(); }

protected:
    void OnCreate() override;
    bool WantsFrameCalls() const override { return false; }

private:
    engine::Ref<engine::InputField> _textInputFilter;
};
