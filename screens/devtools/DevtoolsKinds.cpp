// The developer windows' template kinds.
#include "screens/devtools/DevtoolsKinds.h"

#include "engine/loop/Application.h"
#include "screens/devtools/UiTestWindow.h"
#include "ui/framework/UiComponentKinds.h"

namespace {
/// Marks the run whose kind registry holds the developer windows' kinds.
struct DevtoolsKindsRegistered {
    bool done = false;
};
} // namespace

void RegisterDevtoolsKinds() {
    bool& registered = engine::ApplicationStore<DevtoolsKindsRegistered>().done;
    if (registered) return;
    registered = true;
    RegisterWindowKind<UiTestWindow>();
}
