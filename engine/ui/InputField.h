// InputField: editable single- or multi-line text with a change event and per-character validation.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/base/Object.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Label;

/// Tapping the field focuses it (it becomes the selected object); typed text and Backspace edit it at its end;
/// Return ends editing of a single-line field. The text shows literally (tags are never interpreted).
class InputField : public Selectable, public IPointerClickHandler, public ISelectHandler, public IDeselectHandler {
public:
    enum class LineType : uint8_t { SINGLE_LINE = 0, MULTI_LINE_NEWLINE = 1 };
    /// Returns the character to insert for `added` at `charIndex` of `text`, or 0 to refuse it.
    using Validator = std::function<char32_t(const std::string& text, int charIndex, char32_t added)>;

    const std::string& Text() const { return _text; }
    /// Sets the text (cut to the character limit) and raises the change event when it changed.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);
    /// Most code points the field holds; 0 for no limit.
    int CharacterLimit() const { return _limit; }
    void SetCharacterLimit(int n);
    LineType GetLineType() const { return _lineType; }
    void SetLineType(LineType t) { _lineType = t; }
    Label* TextComponent() const { return _textComponent.Get(); }
    void SetTextComponent(Label* label);
    /// Shown while the text is empty.
    Graphic* Placeholder() const { return _placeholder.Get(); }
    void SetPlaceholder(Graphic* g);
    void SetValidator(Validator v) { _validator = std::move(v); }

    Signal<const std::string&>& OnValueChanged() { return _onValueChanged; }
    Signal<const std::string&>& OnEndEdit() { return _onEndEdit; }

    bool IsFocused() const { return _focused; }
    void ActivateInputField();
    void DeactivateInputField();
    /// Types `utf8` as the keyboard would: each character passes the validator and the limit.
    void AppendText(std::string_view utf8);
    /// Removes the last character, as Backspace.
    void Backspace();

    void OnPointerClick(PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;

protected:
    void OnUpdate() override;
    void OnEnable() override { Refresh(); }
    bool WantsFrameCalls() const override { return true; }

private:
    void Set(std::string text, bool notify);
    void Refresh();
    void EndEdit();
    std::string _text;
    int _limit = 0;
    LineType _lineType = LineType::SINGLE_LINE;
    Ref<Label> _textComponent;
    Ref<Graphic> _placeholder;
    Validator _validator;
    Signal<const std::string&> _onValueChanged;
    Signal<const std::string&> _onEndEdit;
    bool _focused = false;
};

} // namespace engine
