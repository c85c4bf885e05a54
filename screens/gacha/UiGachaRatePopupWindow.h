// UiGachaRatePopupWindow: the chance of each grade of a banner's rate group, highest grade first, with its
// pick-up share; UiGachaRateSlot is one of its lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Object.h"
#include "engine/ui/UiBehaviour.h"
#include "ui/framework/UiPopupWindow.h"

namespace engine {
class Image;
class Label;
class ScrollRect;
class TemplateBuildContext;
class TemplateValue;
} // namespace engine

/// One grade's line: the grade's picture and name, its chance and its pick-up chance.
class UiGachaRateSlot : public engine::UiBehaviour {
public:
    static constexpr std::string_view TEMPLATE_NAME = "UiGachaRateSlot";

    /// The grade's coloured name and its "grade_" picture.
    void SetGrade(int32_t grade);
    /// "확률\n" and the whole share (base plus pick-up); "픽업확률\n" and the pick-up share, or empty without one.
    void SetPercent(int32_t percent, int32_t pickupPercent);
    /// A share in ten-thousandths of a percent as "W.FFFF %": the fraction always has four digits, so 1.005 %
    /// never reads like 1.5 %.
    static std::string ToRateText(int32_t share);

    engine::Label* GradeText() const { return _textGrade.Get(); }
    engine::Label* PercentText() const { return _textPercent.Get(); }
    engine::Label* PickUpPercentText() const { return _textPickUpPercent.Get(); }

    /// Reads "imageGrade", "textGrade", "textPercent" and "textPickUpPercent".
    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

private:
    engine::Ref<engine::Image> _imageGrade;
    engine::Ref<engine::Label> _textGrade;
    engine::Ref<engine::Label> _textPercent;
    engine::Ref<engine::Label> _textPickUpPercent;
};

class UiGachaRatePopupWindow : public UiPopupWindow<UiGachaRatePopupWindow> {
public:
    /// Fills the list from the rate group's row (grades 6 down to 1); a missing row is logged and lists nothing.
    void SetRewardGroup(int32_t groupId);
    /// Opens the popup with its list at the top.
    void Open() override;
    using UiPopupWindow::Open;
    /// Base quit, then every line goes back to the pool.
    void Quit() override;
    /// One line for the grade, unless its base share is 0.
    void AddGachaRateSlot(int32_t grade, int32_t gachaRate, int32_t pickupRate);
    void ClearSlot();

    const std::vector<engine::Ref<UiGachaRateSlot>>& SlotInstances() const { return _slotInstances; }

protected:
    void OnCreate() override;

private:
    engine::Ref<engine::ScrollRect> _scrollRect;
    std::vector<engine::Ref<UiGachaRateSlot>> _slotInstances;
};
