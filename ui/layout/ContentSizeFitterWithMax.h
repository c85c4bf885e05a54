// ContentSizeFitterWithMax: a content size fitter that never makes its object larger than a maximum per axis.
#pragma once

#include "engine/base/Object.h"
#include "engine/ui/ContentSizeFitter.h"

namespace engine {
class RectTransform;
class TemplateBuildContext;
class TemplateValue;
} // namespace engine

/// Sizes its object to the minimum or preferred size of its content like the plain fitter, then bounds the size
/// by maxWidth / maxHeight. A maximum of 0 or less bounds nothing; an unconstrained axis is never bounded.
class ContentSizeFitterWithMax : public engine::ContentSizeFitter {
public:
    /// Plain values: writing one asks for no new layout by itself.
    float maxWidth() const { return m_MaxWidth; }
    void maxWidth(float value) { m_MaxWidth = value; }
    float maxHeight() const { return m_MaxHeight; }
    void maxHeight(float value) { m_MaxHeight = value; }
    /// The object's own rectangle, looked up on first use.
    engine::RectTransform* rectTransform();

    /// The fitter's pass, then the bound (horizontal first, as the layout system calls them).
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

    /// Reads "horizontalFit", "verticalFit", "maxWidth" and "maxHeight".
    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

    float m_MaxWidth = -1;
    float m_MaxHeight = -1;

private:
    void Bound(int axis);
    engine::Ref<engine::RectTransform> m_Rect;
};
