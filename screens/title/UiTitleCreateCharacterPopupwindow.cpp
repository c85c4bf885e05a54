// The character-creation popup: node binding, job layout with its tweens, gender and the one creation.
#include "screens/title/UiTitleCreateCharacterPopupwindow.h"

#include "engine/anim/Tween.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateValue.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiTweens.h"

// Lets the player pick a job and a gender and hands the pair to a callback. Template settings
// supply the texts and difficulty for each job, OnCreate binds the nodes and connects their
// events, and Open puts the selection back to its defaults. Job clicks go through SelectJobButton,
// which updates layout, texts, stars and the stored job together. The create button passes the
// stored job and gender on, guarded by a flag that Open clears.
void UiTitleCreateCharacterPopupwindow::ApplyTemplateSettings(const engine::TemplateValue& p,
                                                              engine::TemplateBuildContext& context) {
    UiPopupWindow<UiTitleCreateCharacterPopupwindow>::ApplyTemplateSettings(p, context);
    auto items = [&p](std::string_view key) -> const engine::TemplateValue::Array& {
        // Static because the lambda returns a reference: a missing key yields this empty array,
        // which must outlive the call.
        static const engine::TemplateValue::Array none;
        const engine::TemplateValue* v = p.Find(key);
        return v ? v->Items() : none;
    };
    const auto& names = items("jobNames");
    const auto& descriptions = items("jobDescriptions");
    const auto& difficulty = items("jobDifficult");
    // Entries beyond the three buttons are ignored. A list that is too short leaves the remaining
    // buttons with the values they had, at first empty texts and difficulty 0.
    for (size_t i = 0; i < JobButtonCount; ++i) {
        if (i < names.size()) _jobNames[i] = names[i].AsString();
        if (i < descriptions.size()) _jobDescriptions[i] = descriptions[i].AsString();
        if (i < difficulty.size()) _jobDifficult[i] = difficulty[i].AsInt();
    }
}

void UiTitleCreateCharacterPopupwindow::OnCreate() {
    UiPopupWindow<UiTitleCreateCharacterPopupwindow>::OnCreate();
    engine::Ref<UiTitleCreateCharacterPopupwindow> self(this);
    for (size_t i = 0; i < JobButtonCount; ++i) {
        const std::string index = std::to_string(i);
        if (engine::SceneObject* button = BindObject("_rectTransformJobButtons_" + index)) {
            _rectTransformJobButtons[i] = button->GetComponent<engine::RectTransform>();
            if (auto* b = BindNode<engine::Button>("_rectTransformJobButtons_" + index))
                b->OnClick().AddListener([self, i] {
                    // The index is captured by value, so each button keeps its own number after
                    // the loop has moved on.
                    if (self) self->OnClickJobButton(static_cast<int>(i));
                });
        }
        _objectDimedCharacters[i] = BindObject("_objectDimedCharacters_" + index);
    }
    // As many stars as the template has.
    for (size_t i = 0;; ++i) {
        // Numbering must start at 0 without gaps, as the first missing node ends the loop: stars
        // 0, 1 and 3 would bind only two. The flag is true from star 1 on, where a missing node is
        // the normal end.
        engine::Toggle* star = BindNode<engine::Toggle>("_toggleStars_" + std::to_string(i), i > 0);
        if (!star) break;
        _toggleStars.emplace_back(star);
    }
    if (engine::SceneObject* frame = BindObject("_rectTransformSelected"))
        _rectTransformSelected = frame->GetComponent<engine::RectTransform>();
    _textJobType = BindNode<engine::Label>("_textJobType");
    _textJobDescription = BindNode<engine::Label>("_textJobDescription");
    _toggleDefaultGender = BindNode<engine::Toggle>("_toggleDefaultGender");
    if (engine::Toggle* male = _toggleDefaultGender.Get())
        male->OnValueChanged().AddListener([self](bool on) {
            if (self) self->OnClickMale(on);
        });
    if (auto* female = BindNode<engine::Toggle>("toggleFemale"))
        female->OnValueChanged().AddListener([self](bool on) {
            if (self) self->OnClickFemale(on);
        });
    if (auto* create = BindNode<engine::Button>("buttonCreateCharacter"))
        create->OnClick().AddListener([self] {
            if (self) self->OnClickCreateCharacter();
        });
}

void UiTitleCreateCharacterPopupwindow::Open() {
    UiPopupWindow<UiTitleCreateCharacterPopupwindow>::Open();
    SelectJobButton(JOB_BUTTON_TYPE::FIGHTER);
    // Set directly as well as through the toggle, so the default doesn't depend on the toggle
    // raising a change event.
    _selectedGenderType = GENDER_TYPE::MALE;
    if (engine::Toggle* male = _toggleDefaultGender.Get()) male->SetIsOn(true);
    _isCreated = false;
}

void UiTitleCreateCharacterPopupwindow::OnClickJobButton(int index) {
    // Checked before the cast, so that only the indices 0 to 2 become a job button.
    if (index < 0 || index >= static_cast<int>(JOB_BUTTON_TYPE::MAX)) return;
    SelectJobButton(static_cast<JOB_BUTTON_TYPE>(index));
}

void UiTitleCreateCharacterPopupwindow::OnClickMale(bool enable) {
    // Being switched off is ignored. Only the toggle that turns on sets the gender, so the order
    // in which the two toggles report a switch doesn't matter.
    if (enable) _selectedGenderType = GENDER_TYPE::MALE;
}

void UiTitleCreateCharacterPopupwindow::OnClickFemale(bool enable) {
    if (enable) _selectedGenderType = GENDER_TYPE::FEMALE;
}

void UiTitleCreateCharacterPopupwindow::OnClickCreateCharacter() {
    if (_isCreated) return;
    // Marked before the callback, so a second press from inside it cannot send another creation.
    _isCreated = true;
    // Without a callback the press still uses up this opening and closes the popup.
    if (_createCharacterEv) _createCharacterEv(_selectedJobType, _selectedGenderType);
    Quit();
}

void UiTitleCreateCharacterPopupwindow::SelectJobButton(JOB_BUTTON_TYPE jobButtonType) {
    const int selected = static_cast<int>(jobButtonType);
    // MAX is rejected here because the value indexes the per-job arrays below.
    if (selected < 0 || selected >= static_cast<int>(JOB_BUTTON_TYPE::MAX)) return;
    const auto s = static_cast<size_t>(selected);
    float start = 0;
    for (size_t i = 0; i < JobButtonCount; ++i) {
        // The selected button gets 0.5 and the other two share the rest at 0.25 each, so the
        // widths add up to 1. With the fighter (index 1) selected the anchors are 0 to 0.25, 0.25
        // to 0.75 and 0.75 to 1.
        const float width = i == s ? SELECTED_CHARACER_SIZE : (1.0f - SELECTED_CHARACER_SIZE) / 2.0f;
        // Holds the target, not the animated position, and is filled in even when the button isn't
        // bound.
        _anchors[i] = {start, start + width};
        if (engine::RectTransform* rect = _rectTransformJobButtons[i].Get()) {
            // A new choice takes over from a move still under way.
            engine::Tweens::Kill(rect);
            engine::UiTweens::AnchorMin(*rect, {start, 0}, JobButtonTweenSeconds);
            engine::UiTweens::AnchorMax(*rect, {start + width, 1}, JobButtonTweenSeconds);
        }
        if (engine::SceneObject* dim = _objectDimedCharacters[i].Get()) dim->SetActive(i != s);
        start += width;
    }
    engine::RectTransform* frame = _rectTransformSelected.Get();
    if (engine::RectTransform* button = _rectTransformJobButtons[s].Get(); frame && button) {
        // As a child of the selected button, the frame follows it while the anchors are still
        // moving.
        frame->Owner().SetParent(&button->Owner(), false);
        frame->SetLocalPosition({0, 0, 0});
        frame->SetSizeDelta({1, 1});
    }
    if (engine::Label* name = _textJobType.Get()) name->SetText(_jobNames[s]);
    if (engine::Label* description = _textJobDescription.Get()) description->SetText(_jobDescriptions[s]);
    // Difficulty 2 lights stars 0 and 1. A difficulty of 0 lights none, and one above the number
    // of stars lights them all.
    for (size_t i = 0; i < _toggleStars.size(); ++i)
        if (engine::Toggle* star = _toggleStars[i].Get()) star->SetIsOn(static_cast<int>(i) < _jobDifficult[s]);
    // The button order is separate from JOB_TYPE, so a new button needs its own case here or the
    // previous job stays selected.
    switch (jobButtonType) {
    case JOB_BUTTON_TYPE::MAGE: _selectedJobType = JOB_TYPE::MAGE; break;
    case JOB_BUTTON_TYPE::FIGHTER: _selectedJobType = JOB_TYPE::FIGHTER; break;
    case JOB_BUTTON_TYPE::HUNTER: _selectedJobType = JOB_TYPE::HUNTER; break;
    case JOB_BUTTON_TYPE::MAX: break;
    }
}

int UiTitleCreateCharacterPopupwindow::LitStars() const {
    // Counts the widgets themselves, so the result can't exceed the number of stars bound from the
    // template.
    int lit = 0;
    for (const auto& star : _toggleStars)
        if (star && star->IsOn()) ++lit;
    return lit;
}

std::string UiTitleCreateCharacterPopupwindow::JobTypeText() const {
    const engine::Label* label = _textJobType.Get();
    return label ? label->Text() : std::string();
}

std::string UiTitleCreateCharacterPopupwindow::JobDescriptionText() const {
    const engine::Label* label = _textJobDescription.Get();
    return label ? label->Text() : std::string();
}
