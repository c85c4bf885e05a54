// UiLineDraw: an image stretched and turned to join the centres of two UI elements.
#pragma once

#include <cstdint>

#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {
class ICameraProjection;
class Image;
class RectTransform;
class TemplateBuildContext;
class TemplateValue;
} // namespace engine

/// The two ends ("sourceTransform", "targetTransform") and the thickness ("lineHeight", 0: the sprite's height)
/// come from the template; after creation the source is the left end. Follows them every frame.
class UiLineDraw : public engine::UiBehaviour {
public:
    engine::RectTransform* Source() const { return _sourceTransform.Get(); }
    engine::RectTransform* Target() const { return _targetTransform.Get(); }
    int32_t LineHeight() const { return _lineHeight; }
    /// Places the line for the ends' current positions (what every frame does).
    void UpdateLine();
    /// The turn, in degrees between -90 and 90, of a line along `d` (0 for no length).
    static float LineAngle(engine::Vector2 d);

    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

protected:
    void OnCreate() override;
    void OnUpdate() override { UpdateLine(); }
    bool WantsFrameCalls() const override { return true; }

private:
    engine::Ref<engine::RectTransform> _sourceTransform;
    engine::Ref<engine::RectTransform> _targetTransform;
    int32_t _lineHeight = 0;
    engine::Ref<engine::RectTransform> _parentRectTransform;
    engine::Ref<engine::RectTransform> _rectTransform;
    // The overlay canvases this game draws on have no camera; a world canvas would bring its own.
    const engine::ICameraProjection* _cachedMainCamera = nullptr;
    engine::Ref<engine::Image> _image;
    bool _isInitialize = false;
};
