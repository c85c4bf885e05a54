// UiLandscape: a portrait background shown only while the screen is taller than wide.
#pragma once

#include "engine/base/Object.h"
#include "engine/services/ScreenRotation.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {
class SceneObject;
class TemplateBuildContext;
class TemplateValue;
} // namespace engine

/// Each frame: a screen at least as wide as high (a square one included) is landscape; on each switch it shows or
/// hides the background and writes one developer log line.
class UiLandscape : public engine::UiBehaviour {
public:
    engine::Ref<engine::SceneObject> _objectPortraitBg;
    /// The orientation shown: AUTO_ROTATION until the first frame, then LANDSCAPE_LEFT or PORTRAIT.
    engine::ScreenOrientation _screen = engine::ScreenOrientation::AUTO_ROTATION;

    /// Reads "_objectPortraitBg" (a node name or path).
    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

protected:
    void OnUpdate() override;
    bool WantsFrameCalls() const override { return true; }
};
