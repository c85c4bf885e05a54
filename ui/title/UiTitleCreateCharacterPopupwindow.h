// UiTitleCreateCharacterPopupwindow: the first character's job and gender, sent once per opening.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "data/enums/GenderType.h"
#include "data/enums/JobType.h"
#include "ui/framework/UiPopupWindow.h"

class UiTitleCreateCharacterPopupwindow : public UiPopupWindow<UiTitleCreateCharacterPopupwindow> {
public:
    enum class JOB_BUTTON_TYPE : int { MAGE = 0, FIGHTER = 1, HUNTER = 2, MAX = 3 };
    using CreateCharacterEventDelegate = std::function<void(JOB_TYPE jobType, GENDER_TYPE genderType)>;
    /// Share of the row's width taken by the selected job button.
    static constexpr float SELECTED_CHARACER_SIZE = 0.5f;

    /// Opens with the fighter and male selected.
    void Open() override;
    void SetCreateCharacterEvent(CreateCharacterEventDelegate ev) { _createCharacterEv = std::move(ev); }
    void OnClickJobButton(int index);
    void OnClickMale(bool enable);
    void OnClickFemale(bool enable);
    /// Once per opening: the callback with the selection, then the popup closes.
    void OnClickCreateCharacter();
    void SelectJobButton(JOB_BUTTON_TYPE jobButtonType);

    JOB_TYPE SelectedJob() const { return _selectedJobType; }
    GENDER_TYPE SelectedGender() const { return _selectedGenderType; }
    /// Horizontal anchors (min, max) the job buttons move to, in button order.
    const std::array<std::pair<float, float>, 3>& JobButtonAnchors() const { return _anchors; }
    /// Lit difficulty stars of the selected job.
    int LitStars() const { return _litStars; }
    /// Scene-set per-button texts and difficulty.
    std::array<std::string, 3> _jobNames;
    std::array<std::string, 3> _jobDescriptions;
    std::array<int, 3> _jobDifficult{};
    const std::string& JobTypeText() const { return _textJobType; }
    const std::string& JobDescriptionText() const { return _textJobDescription; }

private:
    CreateCharacterEventDelegate _createCharacterEv;
    JOB_TYPE _selectedJobType = JOB_TYPE::NONE;
    GENDER_TYPE _selectedGenderType = GENDER_TYPE::MALE;
    bool _isCreated = false;
    std::array<std::pair<float, float>, 3> _anchors{};
    int _litStars = 0;
    std::string _textJobType;
    std::string _textJobDescription;
};
