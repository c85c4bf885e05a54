// LayoutElementFitParent: sizes its layout element to the largest rectangle of an aspect ratio inside its parent.
#pragma once

#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {
class LayoutElement;
class RectTransform;
class TemplateBuildContext;
class TemplateValue;
} // namespace engine

/// Each frame: when the parent's size (limited by maxWitdh / maxHeight, 0 meaning no limit) changed, or a
/// setting was written, the element's minimum and/or preferred size become the largest rectangle of
/// aspectRatio (width over height) that fits that size.
class LayoutElementFitParent : public engine::UiBehaviour {
public:
    float aspectRatio = 1.0f;
    bool updateMin = false;
    bool updatePreferred = false;
    float maxWitdh = 0;
    float maxHeight = 0;
    /// A refit is due at the next frame.
    bool isDirty = false;
    engine::Vector2 lastParentSize{};
    engine::Ref<engine::RectTransform> transform;
    engine::Ref<engine::LayoutElement> layoutElement;

    // Writing a setting marks the component for refitting.
    float AspectRatio() const { return aspectRatio; }
    void SetAspectRatio(float v) { aspectRatio = v; isDirty = true; }
    bool UpdateMin() const { return updateMin; }
    void SetUpdateMin(bool v) { updateMin = v; isDirty = true; }
    bool UpdatePreferred() const { return updatePreferred; }
    void SetUpdatePreferred(bool v) { updatePreferred = v; isDirty = true; }
    float MaxWidth() const { return maxWitdh; }
    void SetMaxWidth(float v) { maxWitdh = v; isDirty = true; }
    float MaxHeight() const { return maxHeight; }
    void SetMaxHeight(float v) { maxHeight = v; isDirty = true; }

    /// The parent rectangle's size ((0, 0) without one), each axis limited by its maximum when that is not 0.
    engine::Vector2 GetParentSize() const;

    /// Reads "aspectRatio", "updateMin", "updatePreferred", "maxWitdh" and "maxHeight".
    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

protected:
    void OnCreate() override;
    void OnEnable() override { isDirty = true; }
    void OnUpdate() override;
    void OnDidApplyAnimationProperties() override { CheckParentSize(); }
    void OnTransformParentChanged() override { CheckParentSize(); }
    bool WantsFrameCalls() const override { return true; }

private:
    void CheckParentSize();
};
