// Canvas scaling for portrait and landscape.
#include "ui/layout/UiScreenSizeFitter.h"

#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateLinks.h"
#include "engine/templates/TemplateValue.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScreenSize.h"

// Keeps a canvas scaler fitted to the screen by comparing sizes on each update. UiScreenSizeFitter
// acts when width and height both differ from the stored pair: 1080 x 1920 to 1920 x 1080 passes,
// 1080 x 1920 to 1080 x 1800 does not. The refresh stores the new pair, which makes the next
// comparison false. UiScaleRatioFitter repeats the test with a pair of its own and touches no
// scaler.
bool UiScreenSizeFitter::IsScreenChange() const {
    return engine::ScreenSize::Width() != _width && engine::ScreenSize::Height() != _height;
}

void UiScreenSizeFitter::RefreshScreenSize() {
    _width = engine::ScreenSize::Width();
    _height = engine::ScreenSize::Height();
    // Strictly greater, so a square screen counts as landscape.
    const bool portrait = _height > _width;
    engine::CanvasScaler* scaler = _canvasScaler.Get();
    if (!scaler) return;
    scaler->SetReferenceResolution(portrait ? engine::Vector2{_portWidth, _portHeight}
                                            : engine::Vector2{_landWidth, _landHeight});
    // The cast avoids an integer division. In portrait 1080 x 2400 gives 0.45, below 0.5625, and
    // matches the width; 1536 x 2048 gives 0.75 and matches the height. An equal ratio matches the
    // width.
    const float ratio = static_cast<float>(_width) / static_cast<float>(_height);
    scaler->SetMatchWidthOrHeight(ratio > (portrait ? _portWidthPerHeight : _landWidthPerHeight) ? 1.0f : 0.0f);
}

void UiScreenSizeFitter::OnUpdate() {
    if (IsScreenChange()) RefreshScreenSize();
}

void UiScreenSizeFitter::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    engine::Ref<UiScreenSizeFitter> self(this);
    const std::string scaler = p.GetString("_canvasScaler");
    if (scaler.empty()) {
        // Looked up once the build is over, so the scaler need not be added before this component.
        ctx.AfterBuild([self] {
            if (self) self->_canvasScaler = self->GetComponent<engine::CanvasScaler>();
        });
        return;
    }
    engine::LinkTemplateNode<engine::CanvasScaler>(ctx, scaler, "_canvasScaler", [self](engine::CanvasScaler* s) {
        if (self) self->_canvasScaler = s;
    });
}

void UiScaleRatioFitter::RefreshScreenSize() {
    _width = engine::ScreenSize::Width();
    _height = engine::ScreenSize::Height();
}

void UiScaleRatioFitter::OnUpdate() {
    if (engine::ScreenSize::Width() != _width && engine::ScreenSize::Height() != _height) RefreshScreenSize();
}
