// Registration of the layout components' template kinds.
#include "ui/framework/LayoutComponentKinds.h"

#include "ui/framework/UiComponentKinds.h"
#include "ui/layout/AdaptablePreferredHeight.h"
#include "ui/layout/AdjustCellSizeGridLayout.h"
#include "ui/layout/ContentSizeFitterWithMax.h"
#include "ui/layout/LayoutElementFitParent.h"
#include "ui/layout/SwitcherKinds.h"
#include "ui/layout/UiDynamicLayout.h"
#include "ui/layout/UiLandscape.h"
#include "ui/layout/UiOrientationObjectSwitch.h"
#include "ui/layout/UiScreenSizeFitter.h"

// Ties each layout component class to a template kind under a string equal to its class name. The
// guard comes first, so a later call in the same run returns before it registers anything. The
// switcher kinds have their own registration function, which is called from here and so sits
// behind the same guard.
void RegisterLayoutComponentKinds() {
    if (!FirstRegistrationInRun<&RegisterLayoutComponentKinds>()) return;
    RegisterSwitcherKinds();
    RegisterSettingsKind<ContentSizeFitterWithMax>("ContentSizeFitterWithMax");
    RegisterSettingsKind<UiDynamicLayout>("UiDynamicLayout");
    RegisterSettingsKind<UiOrientationObjectSwitch>("UiOrientationObjectSwitch");
    RegisterSettingsKind<AdaptablePreferredHeight>("AdaptablePreferredHeight");
    RegisterSettingsKind<AdjustCellSizeGridLayout>("AdjustCellSizeGridLayout");
    RegisterSettingsKind<LayoutElementFitParent>("LayoutElementFitParent");
    RegisterSettingsKind<UiScreenSizeFitter>("UiScreenSizeFitter");
    RegisterSettingsKind<UiLandscape>("UiLandscape");
    // The one kind here registered through RegisterPlainKind; the others in this list go through
    // RegisterSettingsKind.
    RegisterPlainKind<UiScaleRatioFitter>("UiScaleRatioFitter");
}
