// The title screen's template kinds.
#include "screens/title/TitleKinds.h"

#include "engine/loop/Application.h"
#include "screens/title/UiServicePopupWindow.h"
#include "ui/framework/UiComponentKinds.h"

namespace {
/// Marks the run whose kind registry holds the title's kinds.
struct TitleKindsRegistered {
    bool done = false;
};
} // namespace

void RegisterTitleKinds() {
    bool& registered = engine::ApplicationStore<TitleKindsRegistered>().done;
    if (registered) return;
    registered = true;
    RegisterWindowKind<UiServicePopupWindow>();
}
