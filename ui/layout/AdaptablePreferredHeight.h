// AdaptablePreferredHeight: a layout element whose preferred height follows a content rectangle up to a maximum.
#pragma once

#include "engine/base/Object.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {
class LayoutElement;
class RectTransform;
class TemplateBuildContext;
class TemplateValue;
} // namespace engine

/// Answers every layout question with the ordinary layout element on its object, except the preferred height,
/// which is min(ContentToGrowWith's size delta height, MaxHeight). Its priority (10) is above the ordinary
/// element's, so the parent layout takes this height.
class AdaptablePreferredHeight : public engine::UiBehaviour, public engine::ILayoutElement {
public:
    float MaxHeight = 100;
    engine::Ref<engine::RectTransform> ContentToGrowWith;
    /// The last computed preferred height.
    float m_Preferredheight = 0;

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    float MinWidth() const override;
    float PreferredWidth() const override;
    float FlexibleWidth() const override;
    float MinHeight() const override;
    float PreferredHeight() const override { return m_Preferredheight; }
    float FlexibleHeight() const override;
    int LayoutPriority() const override { return _layoutPriority; }
    void SetLayoutPriority(int priority) { _layoutPriority = priority; }

    /// Reads "MaxHeight", "ContentToGrowWith" (a node name or path) and "LayoutPriority".
    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

protected:
    bool WantsFrameCalls() const override { return false; }

private:
    void FindLayoutElement();
    int _layoutPriority = 10;
    engine::Ref<engine::LayoutElement> m_LayoutElement;
};
