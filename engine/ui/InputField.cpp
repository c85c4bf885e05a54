// Text editing: validation per character, limits, focus and the change events.
#include "engine/ui/InputField.h"

#include "engine/input/Input.h"
#include "engine/text/Utf.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextMeasure.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {
/// The first `limit` code points of `s` (all of it for limit 0).
std::string Cut(std::string s, int limit) {
    if (limit <= 0) return s;
    size_t pos = 0;
    // Each read moves `pos` past one whole code point, so the cut below cannot split a multi-byte
    // character.
    for (int n = 0; n < limit && pos < s.size(); ++n) ReadCodePoint(s, pos);
    s.resize(pos);
    return s;
}
} // namespace

void InputField::SetCharacterLimit(int n) {
    _limit = n < 0 ? 0 : n;
    // Applies the new limit to the text already held, without raising the change event.
    Set(_text, false);
}

void InputField::SetTextComponent(Label* label) {
    _textComponent = label;
    Refresh();
}

void InputField::SetPlaceholder(Graphic* g) {
    _placeholder = g;
    Refresh();
}

// Every edit ends here. The text is stored and the label and placeholder are refreshed before the
// event, so a listener that reads the field sees the new state.
void InputField::Set(std::string text, bool notify) {
    text = Cut(std::move(text), _limit);
    if (_lineType == LineType::SINGLE_LINE) std::erase(text, '\n');
    bool changed = text != _text;
    _text = std::move(text);
    Refresh();
    if (changed && notify) _onValueChanged.Invoke(_text);
}

void InputField::SetText(std::string text) { Set(std::move(text), true); }
void InputField::SetTextWithoutNotify(std::string text) { Set(std::move(text), false); }

void InputField::Refresh() {
    if (Label* label = _textComponent.Get()) label->SetLiteralText(_text);
    if (Graphic* p = _placeholder.Get()) p->SetEnabled(_text.empty());
}

// Edits a copy and commits it once through Set, so a pasted string raises at most one change event
// however many characters it has.
void InputField::AppendText(std::string_view utf8) {
    std::string text = _text;
    int count = static_cast<int>(CodePointCount(text));
    size_t pos = 0;
    while (pos < utf8.size()) {
        char32_t c = ReadCodePoint(utf8, pos);
        if (c == '\r') c = '\n';
        if (c == '\n' && _lineType == LineType::SINGLE_LINE) continue;
        if (c != '\n' && (c < 0x20 || c == 0x7F)) continue;
        if (_limit > 0 && count >= _limit) break;
        if (_validator) {
            // Insertion is at the end, so the running code point count doubles as the character
            // index. The validator sees the characters accepted earlier in this call, and a
            // refused one does not use up the limit.
            c = _validator(text, count, c);
            if (c == 0) continue;
        }
        AppendUtf8(text, c);
        ++count;
    }
    Set(std::move(text), true);
}

void InputField::Backspace() {
    if (_text.empty()) return;
    size_t end = _text.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(_text[end]) & 0xC0) == 0x80) --end;
    // `end` now sits on the lead byte of the last character: for "aé", bytes 61 C3 A9, it steps
    // back from 2 to 1 and leaves "a".
    Set(_text.substr(0, end), true);
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    UiSystem::Get().SetSelected(&Owner());
    _focused = true;
}

void InputField::EndEdit() {
    if (!_focused) return;
    // Cleared before the event so that a listener which ends the edit again meets the guard above
    // and the event is not raised twice.
    _focused = false;
    _onEndEdit.Invoke(_text);
}

void InputField::DeactivateInputField() {
    if (UiSystem* s = UiSystem::Find(); s && s->Selected() == &Owner()) {
        s->SetSelected(nullptr); // ends the edit through OnDeselect
        return;
    }
    // Reached when the field is not the selected object, where no deselection would end the edit.
    EndEdit();
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::OnSelect() {
    if (IsInteractable()) _focused = true;
}

void InputField::OnDeselect() { EndEdit(); }

void InputField::OnUpdate() {
    // Only a focused field may take the input; otherwise an idle one would drain text meant for
    // another.
    if (!_focused) return;
    std::string typed = Input::TakeUiText();
    if (!typed.empty()) AppendText(typed);
    for (KeyCode key : Input::TakeUiKeys()) {
        // An earlier key, or a listener it triggered, may have ended the edit; the remaining keys
        // must not change the text.
        if (!_focused) break;
        if (key == KeyCode::BACKSPACE) {
            Backspace();
        } else if (key == KeyCode::RETURN) {
            if (_lineType == LineType::SINGLE_LINE) DeactivateInputField();
            else AppendText("\n");
        } else if (key == KeyCode::ESCAPE) {
            DeactivateInputField();
        }
    }
}

} // namespace engine
