// InputFilter: the per-character validation handed to the input field.
#include "ui/util/InputFilter.h"

#include "core/util/StringUtil.h"
#include "engine/text/Utf.h"

void InputFilter::OnCreate() {
    // PENDING: fetch the input field on this object and add OnValidateInput to its per-character validation
    // (the UI toolkit's input field).
}

char16_t InputFilter::OnValidateInput(std::string_view text, int charIndex, char16_t addedChar) const {
    (void)text;
    (void)charIndex;
    const StringFilter& filter = StringUtil::Filter();
    if (filter.IsContainsEmoji(addedChar)) return _emptyChar;
    const std::string one = engine::Utf16ToUtf8(std::u16string_view(&addedChar, 1));
    if (filter.IsFiltering(one, _filterType)) return _emptyChar;
    return addedChar;
}

bool InputFilter::IsFiltering() const {
    // PENDING: test the field's whole current text with StringUtil::Filter().IsFiltering once the input field exists.
    return false;
}
