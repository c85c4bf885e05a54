// The bounded fitter's two passes.
#include "ui/layout/ContentSizeFitterWithMax.h"

#include <algorithm>

#include "engine/templates/TemplateEnums.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

// Runs the plain fitter for an axis, then measures that axis again and writes the size cut to its
// maximum. Each layout pass handles its own axis through Bound, where 0 is horizontal and 1 is
// vertical. The rectangle is looked up once and shared by both passes.
engine::RectTransform* ContentSizeFitterWithMax::rectTransform() {
    if (!m_Rect) m_Rect = GetRectTransform();
    return m_Rect.Get();
}

void ContentSizeFitterWithMax::SetLayoutHorizontal() {
    // The base pass must come first: run after Bound, it could replace the limited size with the
    // full one.
    ContentSizeFitter::SetLayoutHorizontal();
    Bound(0);
}

void ContentSizeFitterWithMax::SetLayoutVertical() {
    ContentSizeFitter::SetLayoutVertical();
    Bound(1);
}

void ContentSizeFitterWithMax::Bound(int axis) {
    const float maximum = axis == 0 ? m_MaxWidth : m_MaxHeight;
    // With the default of -1, the base fitter's result stands.
    if (maximum <= 0) return;
    engine::RectTransform* rect = rectTransform();
    if (!rect) return;
    float size = 0;
    switch (axis == 0 ? HorizontalFit() : VerticalFit()) {
    case FitMode::MIN_SIZE: size = engine::LayoutUtility::GetMinSize(*rect, axis); break;
    case FitMode::PREFERRED_SIZE: size = engine::LayoutUtility::GetPreferredSize(*rect, axis); break;
    // Returning here keeps the initial size of 0 from being written to an axis that the fitter
    // does not control.
    case FitMode::UNCONSTRAINED: return;
    }
    // With a maximum of 300, a measured size of 450 becomes 300, while 200 is written as it is.
    rect->SetSizeWithCurrentAnchors(axis == 0 ? engine::RectTransform::Axis::HORIZONTAL : engine::RectTransform::Axis::VERTICAL,
                                    std::min(size, maximum));
}

void ContentSizeFitterWithMax::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    SetHorizontalFit(engine::ReadTemplateEnum(p, "horizontalFit", HorizontalFit(), ctx));
    SetVerticalFit(engine::ReadTemplateEnum(p, "verticalFit", VerticalFit(), ctx));
    m_MaxWidth = p.GetFloat("maxWidth", m_MaxWidth);
    m_MaxHeight = p.GetFloat("maxHeight", m_MaxHeight);
}
