// The character-creation popup's selection logic.
#include "ui/title/UiTitleCreateCharacterPopupwindow.h"

// Keeps the chosen job and gender and hands them to the callback on the create click. Open resets
// the selection and the sent flag, so each opening can send once. SelectJobButton derives the
// button anchors, texts, stars and job type together from one button, which keeps them in step.
void UiTitleCreateCharacterPopupwindow::Open() {
    UiPopupWindow<UiTitleCreateCharacterPopupwindow>::Open();
    SelectJobButton(JOB_BUTTON_TYPE::FIGHTER);
    _selectedGenderType = GENDER_TYPE::MALE;
    _isCreated = false;
}

void UiTitleCreateCharacterPopupwindow::OnClickJobButton(int index) {
    if (index < 0 || index >= static_cast<int>(JOB_BUTTON_TYPE::MAX)) return;
    SelectJobButton(static_cast<JOB_BUTTON_TYPE>(index));
}

void UiTitleCreateCharacterPopupwindow::OnClickMale(bool enable) {
    if (enable) _selectedGenderType = GENDER_TYPE::MALE;
}

void UiTitleCreateCharacterPopupwindow::OnClickFemale(bool enable) {
    if (enable) _selectedGenderType = GENDER_TYPE::FEMALE;
}

void UiTitleCreateCharacterPopupwindow::OnClickCreateCharacter() {
    if (_isCreated) return;
    // Set before the callback runs, so a click arriving during it cannot send a second request.
    _isCreated = true;
    if (_createCharacterEv) _createCharacterEv(_selectedJobType, _selectedGenderType);
    Quit();
}

void UiTitleCreateCharacterPopupwindow::SelectJobButton(JOB_BUTTON_TYPE jobButtonType) {
    // Must be a real button, since it indexes three-entry arrays; OnClickJobButton turns away MAX
    // and anything outside the range.
    const int selected = static_cast<int>(jobButtonType);
    float start = 0;
    for (int i = 0; i < 3; ++i) {
        // The two other buttons share the rest equally. With FIGHTER selected the anchors become 0
        // to 0.25, 0.25 to 0.75 and 0.75 to 1.
        const float width = i == selected ? SELECTED_CHARACER_SIZE : (1.0f - SELECTED_CHARACER_SIZE) / 2.0f;
        _anchors[static_cast<size_t>(i)] = {start, start + width};
        start += width;
    }
    // PENDING: tween the buttons' anchors over 0.5 s, dim the others and move the selection frame (UI toolkit template).
    const auto s = static_cast<size_t>(selected);
    _textJobType = _jobNames[s];
    _textJobDescription = _jobDescriptions[s];
    _litStars = _jobDifficult[s];
    switch (jobButtonType) {
    case JOB_BUTTON_TYPE::MAGE: _selectedJobType = JOB_TYPE::MAGE; break;
    case JOB_BUTTON_TYPE::FIGHTER: _selectedJobType = JOB_TYPE::FIGHTER; break;
    case JOB_BUTTON_TYPE::HUNTER: _selectedJobType = JOB_TYPE::HUNTER; break;
    case JOB_BUTTON_TYPE::MAX: break;
    }
}
