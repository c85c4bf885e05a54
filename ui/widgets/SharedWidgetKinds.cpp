// Registration of the shared widgets as template kinds.
#include "ui/widgets/SharedWidgetKinds.h"

#include "ui/framework/UiComponentKinds.h"
#include "ui/widgets/PointerListeners.h"
#include "ui/widgets/TextTranslator.h"
#include "ui/widgets/UiCollectionWidgets.h"
#include "ui/widgets/UiCostSlot.h"
#include "ui/widgets/UiDetailWidgets.h"
#include "ui/widgets/UiGraphics.h"
#include "ui/widgets/UiInputObjectActivator.h"
#include "ui/widgets/UiItemSlot.h"
#include "ui/widgets/UiItemStateSlot.h"
#include "ui/widgets/UiLineDraw.h"
#include "ui/widgets/UiPage.h"
#include "ui/widgets/UiPlayerSlot.h"
#include "ui/widgets/UiSimpleToolTip.h"
#include "ui/widgets/UiSoundPlayer.h"
#include "ui/widgets/UiSwipeEventHandler.h"
#include "ui/widgets/UiTimer.h"
#include "ui/widgets/UiToggleTab.h"

// Registers the shared widgets under the names by which templates ask for them, so it has to run
// before a template using one of them is built. Three helpers cover nearly all of them: one for
// the tooltip window, one for kinds with settings and one for plain kinds. The cut-out mask is the
// exception and brings its own factory, which adds the component and fills it from the template's
// values.
void RegisterSharedWidgetKinds() {
    // The guard is keyed on this very function, so its first run is tracked apart from that of
    // other registration functions.
    if (!FirstRegistrationInRun<&RegisterSharedWidgetKinds>()) return;
    RegisterWindowKind<UiSimpleToolTip>();

    // The string is the name templates use and is separate from the class name, so renaming a
    // class must leave the string alone unless the templates change with it.
    RegisterSettingsKind<UiItemSlot>("UiItemSlot");
    RegisterSettingsKind<UiItemStateSlot>("UiItemStateSlot");
    RegisterSettingsKind<UiItemExpectSlot>("UiItemExpectSlot");
    RegisterSettingsKind<UiCostSlot>("UiCostSlot");
    RegisterSettingsKind<UiCollectionProgressSlot>("UiCollectionProgressSlot");
    RegisterSettingsKind<UiCollectionSetSlot>("UiCollectionSetSlot");
    RegisterSettingsKind<UiCollectionCostumeSingleSlot>("UiCollectionCostumeSingleSlot");
    RegisterSettingsKind<UiMasterySlot>("UiMasterySlot");
    RegisterSettingsKind<UiStatSlot>("UiStatSlot");
    RegisterSettingsKind<UiEnchantOptionText>("UiEnchantOptionText");
    RegisterSettingsKind<UiCompareText>("UiCompareText");
    RegisterSettingsKind<UiResourceSlot>("UiResourceSlot");
    RegisterSettingsKind<UiNotificationSlot>("UiNotificationSlot");
    RegisterSettingsKind<UiTimer>("UiTimer");
    RegisterSettingsKind<UiPage>("UiPage");
    RegisterSettingsKind<UiPlayerSlot>("UiPlayerSlot");
    RegisterSettingsKind<UiPlayerFriendSlot>("UiPlayerFriendSlot");
    RegisterSettingsKind<UiPlayerSearchSlot>("UiPlayerSearchSlot");
    RegisterSettingsKind<UiToggleTab>("UiToggleTab");
    RegisterSettingsKind<UiToggleObjectSwitch>("UiToggleObjectSwitch");
    RegisterSettingsKind<UiLineDraw>("UiLineDraw");
    RegisterSettingsKind<UiSwipeEventHandler>("UiSwipeEventHandler");
    RegisterSettingsKind<UiSoundPlayer>("UiSoundPlayer");
    RegisterSettingsKind<UiBGMPlayer>("UiBGMPlayer");
    RegisterSettingsKind<UiInputObjectActivator>("UiInputObjectActivator");
    RegisterSettingsKind<TextTranslator>("TextTranslator");
    // The two pointer listeners hold nothing but a signal, which code connects to, so there are no
    // template settings to read.
    RegisterPlainKind<PointerDownListener>("PointerDownListener");
    RegisterPlainKind<PointerExitListener>("PointerExitListener");
    RegisterPlainKind<NoDrawingGraphic>("NoDrawingGraphic");
    // The cut-out image takes the image settings of the toolkit's kind.
    engine::TemplateKinds::Register("UiCutoutMask", [](engine::SceneObject& object, const engine::TemplateValue& p,
                                                       engine::TemplateBuildContext&) -> engine::Component* {
        auto* image = object.AddComponent<UiCutoutMask>();
        // The component's own colour is the fallback, which is why it has to be added before the
        // template is read: a template without a colour leaves it unchanged.
        image->SetColor(p.GetColor("color", image->GetColor()));
        image->SetSprite(p.GetString("sprite"));
        return image;
    });
}
