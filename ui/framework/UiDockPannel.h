// UiDockPannel: the panel of a host window that docked windows attach to, one per registry key.
#pragma once

#include <map>
#include <string>

#include "engine/base/Object.h"
#include "engine/ui/UiBehaviour.h"

class UiBaseDockWindow;
class UiBaseWindow;

class UiDockPannel : public engine::UiBehaviour {
public:
    /// Nothing when the key is attached already; else moves the window under the panel, opens it, sets its host,
    /// tells it it is attached and keeps it under its UIKey.
    void SetAttach(UiBaseDockWindow* docked, UiBaseWindow* host);
    /// When attached: tells the window it is detached and forgets it; the window stays open and in place.
    void SetDettach(UiBaseDockWindow* docked);
    /// Refresh of every attached window.
    void Refresh();
    /// Detaches every window.
    void ClearAttachWindows();
    bool IsAttached(const std::string& key) const { return _attachedWindows.contains(key); }

private:
    std::map<std::string, engine::Ref<UiBaseDockWindow>, std::less<>> _attachedWindows;
};
