// UiTitleCreateCharacterPopupwindow: the first character's job and gender, sent once per opening.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "data/enums/GenderType.h"
#include "data/enums/JobType.h"
#include "engine/base/Object.h"
#include "ui/framework/UiPopupWindow.h"

namespace engine {
class Label;
class RectTransform;
class SceneObject;
class Toggle;
} // namespace engine

/// Binds its template nodes by field name: "_rectTransformJobButtons_<i>" (buttons), "_objectDimedCharacters_<i>",
/// "_toggleStars_<i>", "_rectTransformSelected", "_textJobType", "_textJobDescription", "_toggleDefaultGender",
/// and connects "toggleFemale" and "buttonCreateCharacter". The per-job texts and difficulty are authored on the
/// window component as "jobNames", "jobDescriptions" and "jobDifficult", in button order.
class UiTitleCreateCharacterPopupwindow : public UiPopupWindow<UiTitleCreateCharacterPopupwindow> {
public:
    enum class JOB_BUTTON_TYPE : int { MAGE = 0, FIGHTER = 1, HUNTER = 2, MAX = 3 };
    using CreateCharacterEventDelegate = std::function<void(JOB_TYPE jobType, GENDER_TYPE genderType)>;
    static constexpr size_t JobButtonCount = static_cast<size_t>(JOB_BUTTON_TYPE::MAX);
    /// Share of the row's width taken by the selected job button.
    static constexpr float SELECTED_CHARACER_SIZE = 0.5f;
    /// Seconds the job buttons take to move to their new anchors.
    static constexpr float JobButtonTweenSeconds = 0.5f;

    /// Opens with the fighter and male selected (the male toggle turned on).
    void Open() override;
    void SetCreateCharacterEvent(CreateCharacterEventDelegate ev) { _createCharacterEv = std::move(ev); }
    void OnClickJobButton(int index);
    void OnClickMale(bool enable);
    void OnClickFemale(bool enable);
    /// Once per opening: the callback with the selection, then the popup closes.
    void OnClickCreateCharacter();
    /// Moves the buttons (the selected one wide, undimmed, with the selection frame), shows the job's texts and
    /// difficulty stars, and selects its job.
    void SelectJobButton(JOB_BUTTON_TYPE jobButtonType);

    JOB_TYPE SelectedJob() const { return _selectedJobType; }
    GENDER_TYPE SelectedGender() const { return _selectedGenderType; }
    /// Horizontal anchors (min, max) the job buttons move to, in button order.
    const std::array<std::pair<float, float>, JobButtonCount>& JobButtonAnchors() const { return _anchors; }
    /// Star toggles that are on.
    int LitStars() const;
    /// What the name and description labels show.
    std::string JobTypeText() const;
    std::string JobDescriptionText() const;

    /// Per-button texts and difficulty, in button order (authored on the template).
    std::array<std::string, JobButtonCount> _jobNames;
    std::array<std::string, JobButtonCount> _jobDescriptions;
    std::array<int, JobButtonCount> _jobDifficult{};

    /// Reads the base settings and the per-job texts and difficulty.
    void ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& context) override;

protected:
    void OnCreate() override;

private:
    CreateCharacterEventDelegate _createCharacterEv;
    JOB_TYPE _selectedJobType = JOB_TYPE::NONE;
    GENDER_TYPE _selectedGenderType = GENDER_TYPE::MALE;
    bool _isCreated = false;
    std::array<std::pair<float, float>, JobButtonCount> _anchors{};

    std::array<engine::Ref<engine::RectTransform>, JobButtonCount> _rectTransformJobButtons;
    std::array<engine::Ref<engine::SceneObject>, JobButtonCount> _objectDimedCharacters;
    engine::Ref<engine::RectTransform> _rectTransformSelected;
    engine::Ref<engine::Label> _textJobType;
    engine::Ref<engine::Label> _textJobDescription;
    std::vector<engine::Ref<engine::Toggle>> _toggleStars;
    engine::Ref<engine::Toggle> _toggleDefaultGender;
};
