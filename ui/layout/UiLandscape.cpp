// The portrait background switch.
#include "ui/layout/UiLandscape.h"

#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateLinks.h"
#include "engine/templates/TemplateValue.h"
#include "engine/ui/ScreenSize.h"

// Shows the background on a portrait screen and hides it on a landscape one, acting only when the
// orientation changes. OnUpdate compares the screen size with the state kept in _screen, and
// ApplyTemplateSettings supplies the background it switches.
void UiLandscape::OnUpdate() {
    const int width = engine::ScreenSize::Width();
    const int height = engine::ScreenSize::Height();
    // _screen starts as neither of the two values, so the first frame takes one of the branches. A
    // 1000 by 1000 screen lands here.
    if (width >= height && _screen != engine::ScreenOrientation::LANDSCAPE_LEFT) {
        _screen = engine::ScreenOrientation::LANDSCAPE_LEFT;
        if (engine::SceneObject* bg = _objectPortraitBg.Get()) bg->SetActive(false);
        engine::Log::Info("LandScape");
    } else if (width < height && _screen != engine::ScreenOrientation::PORTRAIT) {
        _screen = engine::ScreenOrientation::PORTRAIT;
        if (engine::SceneObject* bg = _objectPortraitBg.Get()) bg->SetActive(true);
        engine::Log::Info("Portrait");
    }
}

void UiLandscape::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    engine::Ref<UiLandscape> self(this);
    engine::LinkTemplateNode<engine::SceneObject>(ctx, p.GetString("_objectPortraitBg"), "_objectPortraitBg",
                                                  [self](engine::SceneObject* o) {
                                                      // The reference is tested before the write, so the
                                                      // callback does nothing once the component is gone.
                                                      if (self) self->_objectPortraitBg = o;
                                                  });
}
