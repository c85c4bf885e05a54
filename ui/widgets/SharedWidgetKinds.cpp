// Registration of the shared widgets and popups as template kinds.
#include "ui/widgets/SharedWidgetKinds.h"

#include "engine/loop/Application.h"
#include "screens/character/UiStatConsole.h"
#include "ui/framework/UiComponentKinds.h"
#include "ui/popups/UiContextMenuPopupWindow.h"
#include "ui/popups/UiLobbyLevelUpRewardPopupWindow.h"
#include "ui/popups/UiLobbyRewardPopupWindow.h"
#include "ui/popups/UiNickNameChangePopupWindow.h"
#include "ui/popups/UiOpenContentsWindow.h"
#include "ui/popups/UiSimpleToolTip.h"
#include "ui/widgets/PointerListeners.h"
#include "ui/widgets/TextTranslator.h"
#include "ui/widgets/UiCostSlot.h"
#include "ui/widgets/UiGraphics.h"
#include "ui/widgets/UiInputObjectActivator.h"
#include "ui/widgets/UiItemSlot.h"
#include "ui/widgets/UiItemStateSlot.h"
#include "ui/widgets/UiLineDraw.h"
#include "ui/widgets/UiPage.h"
#include "ui/widgets/UiSoundPlayer.h"
#include "ui/widgets/UiSwipeEventHandler.h"
#include "ui/widgets/UiTestWindow.h"
#include "ui/widgets/UiTimer.h"
#include "ui/widgets/UiToggleTab.h"

namespace {
/// Marks the run whose kind registry holds the shared widgets' kinds.
struct SharedWidgetKindsRegistered {
    bool done = false;
};

/// A component kind with no authored settings.
template <class T>
void RegisterPlainKind(std::string kind) {
    engine::TemplateKinds::Register(std::move(kind), [](engine::SceneObject& object, const engine::TemplateValue&,
                                                        engine::TemplateBuildContext&) -> engine::Component* {
        return object.AddComponent<T>();
    });
}

} // namespace

void RegisterSharedWidgetKinds() {
    bool& registered = engine::ApplicationStore<SharedWidgetKindsRegistered>().done;
    if (registered) return;
    registered = true;
    RegisterWindowKind<UiSimpleToolTip>();
    RegisterWindowKind<UiContextMenuPopupWindow>();
    RegisterWindowKind<UiNickNameChangePopupWindow>();
    RegisterWindowKind<UiOpenContentsWindow>();
    RegisterWindowKind<UiRewardPopupWindow>();
    RegisterWindowKind<UiLobbyStageClearRewardPopupWindow>();
    RegisterWindowKind<UiLobbyStageFailPopupWindow>();
    RegisterWindowKind<UiLobbyLevelUpRewardPopupWindow>();
    RegisterWindowKind<UiTestWindow>();

    RegisterSettingsKind<UiContextMenu>("UiContextMenu");
    RegisterSettingsKind<UiContentsInfo>("UiContentsInfo");
    RegisterSettingsKind<UiLevelUpRewardSlot>("UiLevelUpRewardSlot");
    RegisterSettingsKind<UiItemSlot>("UiItemSlot");
    RegisterSettingsKind<UiItemStateSlot>("UiItemStateSlot");
    RegisterSettingsKind<UiItemExpectSlot>("UiItemExpectSlot");
    RegisterSettingsKind<UiCostSlot>("UiCostSlot");
    RegisterSettingsKind<UiResourceSlot>("UiResourceSlot");
    RegisterSettingsKind<UiNotificationSlot>("UiNotificationSlot");
    RegisterSettingsKind<UiTimer>("UiTimer");
    RegisterSettingsKind<UiPage>("UiPage");
    RegisterSettingsKind<UiToggleTab>("UiToggleTab");
    RegisterSettingsKind<UiToggleObjectSwitch>("UiToggleObjectSwitch");
    RegisterSettingsKind<UiLineDraw>("UiLineDraw");
    RegisterSettingsKind<UiSwipeEventHandler>("UiSwipeEventHandler");
    RegisterSettingsKind<UiSoundPlayer>("UiSoundPlayer");
    RegisterSettingsKind<UiBGMPlayer>("UiBGMPlayer");
    RegisterSettingsKind<UiInputObjectActivator>("UiInputObjectActivator");
    RegisterSettingsKind<TextTranslator>("TextTranslator");
    RegisterPlainKind<PointerDownListener>("PointerDownListener");
    RegisterPlainKind<PointerExitListener>("PointerExitListener");
    RegisterPlainKind<NoDrawingGraphic>("NoDrawingGraphic");
    RegisterPlainKind<UiLobbyRewardSlot>("UiLobbyRewardSlot");
    RegisterPlainKind<UiStatConsole>("UiStatConsole");
    // The cut-out image takes the image settings of the toolkit's kind.
    engine::TemplateKinds::Register("UiCutoutMask", [](engine::SceneObject& object, const engine::TemplateValue& p,
                                                       engine::TemplateBuildContext&) -> engine::Component* {
        auto* image = object.AddComponent<UiCutoutMask>();
        image->SetColor(p.GetColor("color", image->GetColor()));
        image->SetSprite(p.GetString("sprite"));
        return image;
    });
}
