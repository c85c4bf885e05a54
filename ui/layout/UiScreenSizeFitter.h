// UiScreenSizeFitter and UiScaleRatioFitter: canvas scaling that follows the screen's turns.
#pragma once

#include "engine/base/Object.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {
class CanvasScaler;
class RectTransform;
class TemplateBuildContext;
class TemplateValue;
} // namespace engine

/// Sets its canvas scaler's reference resolution for portrait (1080 x 1920) or landscape (1920 x 1080) and its
/// match to the height (1) on screens wider than the reference's ratio, else to the width (0). It acts only when
/// both screen dimensions changed since it last acted (a turn), never on a change of one alone.
class UiScreenSizeFitter : public engine::UiBehaviour {
public:
    static constexpr int _portWidth = 1080;
    static constexpr int _portHeight = 1920;
    static constexpr int _landWidth = 1920;
    static constexpr int _landHeight = 1080;
    static constexpr float _portWidthPerHeight = 0.5625f;
    static constexpr float _landWidthPerHeight = 16.0f / 9.0f;

    engine::Ref<engine::CanvasScaler> _canvasScaler;
    /// Not read.
    engine::Ref<engine::RectTransform> _rectContent;
    /// The screen size last applied.
    int _width = 0;
    int _height = 0;

    /// Both screen dimensions differ from the ones last applied.
    bool IsScreenChange() const;
    /// Stores the screen size and sets the scaler for it.
    void RefreshScreenSize();

    /// Reads "_canvasScaler" (a node name or path; the scaler on this object when absent).
    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

protected:
    void OnUpdate() override;
    bool WantsFrameCalls() const override { return true; }
};

/// Records the screen size on a turn; it changes nothing else.
class UiScaleRatioFitter : public engine::UiBehaviour {
public:
    /// Not read.
    engine::Ref<engine::RectTransform> _rectContent;
    int _width = 0;
    int _height = 0;

    /// Stores the screen size unconditionally.
    void RefreshScreenSize();
    /// Does nothing.
    void SaveSize() {}

protected:
    void OnUpdate() override;
    bool WantsFrameCalls() const override { return true; }
};
