// Registration of the framework's template kinds.
#include "ui/framework/UiComponentKinds.h"

#include "screens/battle/BattleComponentKinds.h"
#include "ui/framework/UiBaseDynamicMenuTab.h"
#include "ui/framework/UiBaseMenuTab.h"
#include "ui/framework/UiDockPannel.h"
#include "ui/framework/UiNotifyTarget.h"
#include "ui/framework/UiUpdateController.h"
#include "ui/layout/LayoutComponentKinds.h"
#include "screens/lobby/LobbyKinds.h"
#include "ui/widgets/ListComponentKinds.h"
#include "ui/popups/UiLoadingPopupWindow.h"
#include "ui/popups/UiMessagePopupWindow.h"
#include "ui/popups/UiNetworkLoadingWindow.h"
#include "ui/popups/UiNoticePopupWindow.h"
#include "ui/popups/UiSimpleMessagePopupWindow.h"
#include "screens/title/UiServicePopupWindow.h"
#include "screens/town/TownComponentKinds.h"
#include "ui/widgets/SharedWidgetKinds.h"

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
    RegisterWindowKind<UiServicePopupWindow>();
    engine::TemplateKinds::Register("UiDockPannel", [](engine::SceneObject& o, const engine::TemplateValue&,
                                                       engine::TemplateBuildContext&) -> engine::Component* {
        return o.AddComponent<UiDockPannel>();
    });
    RegisterSettingsKind<UiBaseMenuTab>("UiBaseMenuTab");
    RegisterSettingsKind<UiBaseDynamicMenuTab>("UiBaseDynamicMenuTab");
    RegisterSettingsKind<UiNotifyTarget>("UiNotifyTarget");
    RegisterLayoutComponentKinds();
    RegisterListComponentKinds();
    RegisterTownComponentKinds();
    engine::TemplateKinds::Register("UiUpdateController", [](engine::SceneObject& o, const engine::TemplateValue&,
                                                             engine::TemplateBuildContext&) -> engine::Component* {
        return o.AddComponent<UiUpdateController>();
    });
    RegisterSharedWidgetKinds();
    RegisterBattleComponentKinds();
    RegisterLobbyKinds();
}
