// Registration of the town screen's template kinds.
#include "screens/town/TownComponentKinds.h"

#include "engine/loop/Application.h"
#include "ui/framework/UiComponentKinds.h"
#include "screens/town/UiLobbyBodyTownWindow.h"
#include "screens/town/UiOverViewWindow.h"
#include "screens/town/UiTownChattingWindow.h"
#include "screens/town/UiTownHud.h"
#include "screens/town/UiTownMarketWindow.h"
#include "screens/town/UiTownMenuExpand.h"
#include "screens/town/UiTownStoreWindow.h"

namespace {
/// Marks the run whose kind registry holds the town kinds.
struct TownKindsRegistered {
    bool done = false;
};
} // namespace

void RegisterTownComponentKinds() {
    bool& registered = engine::ApplicationStore<TownKindsRegistered>().done;
    if (registered) return;
    registered = true;
    RegisterWindowKind<UiLobbyBodyTownWindow>();
    RegisterWindowKind<UiTownChattingWindow>();
    RegisterWindowKind<UiTownMarketWindow>();
    RegisterWindowKind<UiTownStoreWindow>();
    RegisterWindowKind<UiTownStoreBuyWindow>();
    RegisterWindowKind<UiTownStoreSellWindow>();
    RegisterWindowKind<UiTownStoreSellResultWindow>();
    RegisterWindowKind<UiOverViewWindow>();
    RegisterSettingsKind<UiTownNpcHud>("UiTownNpcHud");
    RegisterSettingsKind<UiTownPlayerHud>("UiTownPlayerHud");
    RegisterSettingsKind<UiTownMenuExpand>("UiTownMenuExpand");
}
