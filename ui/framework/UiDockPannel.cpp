// Attaching and detaching docked windows.
#include "ui/framework/UiDockPannel.h"

#include <vector>

#include "engine/scene/SceneObject.h"
#include "ui/framework/UiBaseDockWindow.h"

// Moves docked windows under this panel and tracks them by UIKey, so one key is attached at most
// once. A window is recorded only after it was opened and told it is attached; detaching,
// refreshing and clearing all work from that record.
void UiDockPannel::SetAttach(UiBaseDockWindow* docked, UiBaseWindow* host) {
    if (!docked || _attachedWindows.contains(docked->UIKey)) return;
    engine::Ref<UiBaseDockWindow> ref(docked);
    docked->Owner().SetParent(&Owner(), false);
    docked->Open();
    // Open may destroy the window, so the reference is tested before the raw pointer is used
    // again.
    if (!ref) return;
    docked->SetParent(host);
    docked->OnAttach();
    if (ref) _attachedWindows.emplace(docked->UIKey, ref);
}

void UiDockPannel::SetDettach(UiBaseDockWindow* docked) {
    if (!docked) return;
    auto it = _attachedWindows.find(docked->UIKey);
    if (it == _attachedWindows.end()) return;
    docked->OnDetach();
    // Erases by key, not by iterator, because OnDetach may have changed the map.
    _attachedWindows.erase(docked->UIKey);
}

void UiDockPannel::Refresh() {
    // Works on a copy, since a window's Refresh may attach or detach windows and so change the
    // map.
    std::vector<engine::Ref<UiBaseDockWindow>> windows;
    for (auto& [key, ref] : _attachedWindows) windows.push_back(ref);
    for (auto& ref : windows)
        if (UiBaseDockWindow* w = ref.Get()) w->Refresh();
}

void UiDockPannel::ClearAttachWindows() {
    // The map is emptied first, so IsAttached is already false inside OnDetach.
    auto windows = std::move(_attachedWindows);
    _attachedWindows.clear();
    for (auto& [key, ref] : windows)
        if (UiBaseDockWindow* w = ref.Get()) w->OnDetach();
}
