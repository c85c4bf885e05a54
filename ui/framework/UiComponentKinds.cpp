// Registration of the framework's template kinds.
#include "ui/framework/UiComponentKinds.h"

#include "ui/framework/LayoutComponentKinds.h"
#include "ui/framework/UiBaseDynamicMenuTab.h"
#include "ui/framework/UiBaseMenuTab.h"
#include "ui/framework/UiDockPannel.h"
#include "ui/framework/UiLoadingPopupWindow.h"
#include "ui/framework/UiMessagePopupWindow.h"
#include "ui/framework/UiNetworkLoadingWindow.h"
#include "ui/framework/UiNoticePopupWindow.h"
#include "ui/framework/UiNotifyTarget.h"
#include "ui/framework/UiSimpleMessagePopupWindow.h"
#include "ui/framework/UiUpdateController.h"

namespace {
/// Marks the run whose kind registry holds the framework's kinds.
struct FrameworkKindsRegistered {
    bool done = false;
};
} // namespace

void RegisterUiComponentKinds() {
    bool& registered = engine::ApplicationStore<FrameworkKindsRegistered>().done;
    if (registered) return;
    registered = true;
    RegisterWindowKind<UiMessagePopupWindow>();
    RegisterWindowKind<UiSimpleMessagePopupWindow>();
    RegisterWindowKind<UiNoticePopupWindow>();
    RegisterWindowKind<UiNetworkLoadingWindow>();
    RegisterWindowKind<UiLoadingPopupWindow>();
    engine::TemplateKinds::Register("UiDockPannel", [](engine::SceneObject& o, const engine::TemplateValue&,
                                                       engine::TemplateBuildContext&) -> engine::Component* {
        return o.AddComponent<UiDockPannel>();
    });
    RegisterSettingsKind<UiBaseMenuTab>("UiBaseMenuTab");
    RegisterSettingsKind<UiBaseDynamicMenuTab>("UiBaseDynamicMenuTab");
    RegisterSettingsKind<UiNotifyTarget>("UiNotifyTarget");
    RegisterLayoutComponentKinds();
    engine::TemplateKinds::Register("UiUpdateController", [](engine::SceneObject& o, const engine::TemplateValue&,
                                                             engine::TemplateBuildContext&) -> engine::Component* {
        return o.AddComponent<UiUpdateController>();
    });
}
