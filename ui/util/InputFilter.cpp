// InputFilter: the per-character validation handed to the input field.
#include "ui/util/InputFilter.h"

#include "core/util/StringUtil.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/Utf.h"
#include "engine/ui/InputField.h"

void InputFilter::OnCreate() {
    _textInputFilter = Owner().GetComponent<engine::InputField>();
    engine::InputField* field = _textInputFilter.Get();
    if (!field) return;
    engine::Ref<InputFilter> self(this);
    field->SetValidator([self](const std::string& text, int charIndex, char32_t added) -> char32_t {
        const InputFilter* filter = self.Get();
        if (!filter) return added;
        // The check reads one UTF-16 unit, as typed: a character beyond the basic plane is judged by its first
        // (surrogate) unit, which the emoji class refuses.
        const char16_t unit = added > 0xFFFF ? static_cast<char16_t>(0xD800 + ((added - 0x10000) >> 10))
                                             : static_cast<char16_t>(added);
        return filter->OnValidateInput(text, charIndex, unit) == _emptyChar ? U'\0' : added;
    });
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
    const engine::InputField* field = _textInputFilter.Get();
    return field && StringUtil::Filter().IsFiltering(field->Text(), _filterType);
}
