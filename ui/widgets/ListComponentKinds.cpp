// Registration of the list framework's template kinds.
#include "ui/widgets/ListComponentKinds.h"

#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateInstantiator.h"
#include "ui/framework/UiComponentKinds.h"
#include "ui/widgets/UiCellGridGroup.h"
#include "ui/widgets/UiRewardCellController.h"

// Makes the grid row and the reward list's parts available to templates by name. The guard lets
// repeated calls return early, and only the controller is registered as a settings kind; the rest
// are plain kinds.
void RegisterListComponentKinds() {
    if (!FirstRegistrationInRun<&RegisterListComponentKinds>()) return;
    RegisterPlainKind<UiCellGridGroup>("UiCellGridGroup");
    RegisterSettingsKind<UiRewardCellController>("UiRewardCellController");
    RegisterPlainKind<UiMultipleCellGroup>("UiMultipleCellGroup");
    RegisterPlainKind<UiRewardItemCellView>("UiRewardItemCellView");
}
