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
    for (int n = 0; n < limit && pos < s.size(); ++n) ReadCodePoint(s, pos);
    s.resize(pos);
    return s;
}
} // namespace

void InputField::SetCharacterLimit(int n) {
    limit_ = n < 0 ? 0 : n;
    Set(text_, false);
}

void InputField::SetTextComponent(Label* label) {
    textComponent_ = label;
    Refresh();
}

void InputField::SetPlaceholder(Graphic* g) {
    placeholder_ = g;
    Refresh();
}

void InputField::Set(std::string text, bool notify) {
    text = Cut(std::move(text), limit_);
    if (lineType_ == LineType::SINGLE_LINE) std::erase(text, '\n');
    bool changed = text != text_;
    text_ = std::move(text);
    Refresh();
    if (changed && notify) onValueChanged_.Invoke(text_);
}

void InputField::SetText(std::string text) { Set(std::move(text), true); }
void InputField::SetTextWithoutNotify(std::string text) { Set(std::move(text), false); }

void InputField::Refresh() {
    if (Label* label = textComponent_.Get()) label->SetLiteralText(text_);
    if (Graphic* p = placeholder_.Get()) p->SetEnabled(text_.empty());
}

void InputField::AppendText(std::string_view utf8) {
    std::string text = text_;
    int count = static_cast<int>(CodePointCount(text));
    size_t pos = 0;
    while (pos < utf8.size()) {
        char32_t c = ReadCodePoint(utf8, pos);
        if (c == '\r') c = '\n';
        if (c == '\n' && lineType_ == LineType::SINGLE_LINE) continue;
        if (c != '\n' && (c < 0x20 || c == 0x7F)) continue;
        if (limit_ > 0 && count >= limit_) break;
        if (validator_) {
            c = validator_(text, count, c);
            if (c == 0) continue;
        }
        AppendUtf8(text, c);
        ++count;
    }
    Set(std::move(text), true);
}

void InputField::Backspace() {
    if (text_.empty()) return;
    size_t end = text_.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80) --end;
    Set(text_.substr(0, end), true);
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    UiSystem::Get().SetSelected(&Owner());
    focused_ = true;
}

void InputField::EndEdit() {
    if (!focused_) return;
    focused_ = false;
    onEndEdit_.Invoke(text_);
}

void InputField::DeactivateInputField() {
    if (UiSystem* s = UiSystem::Find(); s && s->Selected() == &Owner()) {
        s->SetSelected(nullptr); // ends the edit through OnDeselect
        return;
    }
    EndEdit();
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::OnSelect() {
    if (IsInteractable()) focused_ = true;
}

void InputField::OnDeselect() { EndEdit(); }

void InputField::OnUpdate() {
    if (!focused_) return;
    std::string typed = Input::TakeUiText();
    if (!typed.empty()) AppendText(typed);
    for (KeyCode key : Input::TakeUiKeys()) {
        if (!focused_) break;
        if (key == KeyCode::BACKSPACE) {
            Backspace();
        } else if (key == KeyCode::RETURN) {
            if (lineType_ == LineType::SINGLE_LINE) DeactivateInputField();
            else AppendText("\n");
        } else if (key == KeyCode::ESCAPE) {
            DeactivateInputField();
        }
    }
}

} // namespace engine
