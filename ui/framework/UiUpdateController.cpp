// The per-frame UI update hook.
#include "ui/framework/UiUpdateController.h"

void UiUpdateController::OnUpdate() {
    // By index: an updater may append to the list while it runs.
    for (size_t i = 0; i < _updateList.size(); ++i) {
        if (IUpdate* entry = _updateList[i]) entry->OnUpdate();
    }
}
