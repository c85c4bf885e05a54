// Registration of the town screen's template kinds.
#include "ui/town/TownComponentKinds.h"

#include "engine/loop/Application.h"
#include "ui/framework/UiComponentKinds.h"
#include "ui/town/UiLobbyBodyTownWindow.h"
#include "ui/town/UiOverViewWindow.h"
#include "ui/town/UiTownChattingWindow.h"
#include "ui/town/UiTownHud.h"
#include "ui/town/UiTownMarketWindow.h"
#include "ui/town/UiTownMenuExpand.h"
#include "ui/town/UiTownStoreWindow.h"

namespace {
/// Marks the run whose kind registry holds the town kinds.
struct TownKindsRegistered {
    // False until the first RegisterTownComponentKinds call of the run.
    bool done = false;
};
} // namespace

// Windows register by type alone, while the two HUDs and the expanding menu also pass the kind
// name that templates use. The flag sits in the application's store rather than in a local static,
// so it goes with the run whose registry it describes.
void RegisterTownComponentKinds() {
    bool& registered = engine::ApplicationStore<TownKindsRegistered>().done;
    if (registered) return;
    // Raised before the registrations, so any later call returns at once and no kind is registered
    // twice.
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
