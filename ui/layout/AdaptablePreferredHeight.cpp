// The growing preferred height.
#include "ui/layout/AdaptablePreferredHeight.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateLinks.h"
#include "engine/templates/TemplateValue.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

// Computes a capped preferred height and forwards the other size questions to the LayoutElement on
// the same object. Both Calculate passes look that element up if it is not yet held, while the
// getters only read the held reference and answer -1 without one. The vertical pass stores the
// height that PreferredHeight() returns, so a change of content or MaxHeight shows only after the
// next vertical pass.
void AdaptablePreferredHeight::FindLayoutElement() {
    if (!m_LayoutElement) m_LayoutElement = GetComponent<engine::LayoutElement>();
}

void AdaptablePreferredHeight::CalculateLayoutInputHorizontal() { FindLayoutElement(); }

void AdaptablePreferredHeight::CalculateLayoutInputVertical() {
    FindLayoutElement();
    // Without content the height is 0. With a MaxHeight of 100, a content height of 60 gives 60
    // and one of 250 gives 100.
    const float content = ContentToGrowWith ? ContentToGrowWith->SizeDelta().y : 0;
    m_Preferredheight = std::min(content, MaxHeight);
}

float AdaptablePreferredHeight::MinWidth() const { return m_LayoutElement ? m_LayoutElement->MinWidth() : -1; }
float AdaptablePreferredHeight::PreferredWidth() const {
    return m_LayoutElement ? m_LayoutElement->PreferredWidth() : -1;
}
float AdaptablePreferredHeight::FlexibleWidth() const {
    return m_LayoutElement ? m_LayoutElement->FlexibleWidth() : -1;
}
float AdaptablePreferredHeight::MinHeight() const { return m_LayoutElement ? m_LayoutElement->MinHeight() : -1; }
float AdaptablePreferredHeight::FlexibleHeight() const {
    return m_LayoutElement ? m_LayoutElement->FlexibleHeight() : -1;
}

void AdaptablePreferredHeight::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    // Passing the current value as the fallback lets a template override only the settings it
    // names.
    MaxHeight = p.GetFloat("MaxHeight", MaxHeight);
    _layoutPriority = p.GetInt("LayoutPriority", _layoutPriority);
    // The callback holds a Ref and tests it before writing, so a link resolved after this
    // component is gone changes nothing.
    engine::Ref<AdaptablePreferredHeight> self(this);
    engine::LinkTemplateNode<engine::RectTransform>(ctx, p.GetString("ContentToGrowWith"), "ContentToGrowWith",
                                                    [self](engine::RectTransform* rect) {
                                                        if (self) self->ContentToGrowWith = rect;
                                                    });
}
