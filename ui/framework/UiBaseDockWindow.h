// UiBaseDockWindow: a window docked into a panel of a host window, stretched over the panel.
#pragma once

#include <functional>

#include "engine/base/Object.h"
#include "ui/framework/UiBaseWindow.h"

class UiBaseDockWindow : public UiBaseWindow {
public:
    /// Records the host, then fills the panel (RefreshRect).
    virtual void SetParent(UiBaseWindow* host);
    /// Scale 1, position 0, and with a rect transform anchored position and both offsets 0.
    void RefreshRect();
    /// Empty in the base; docked lists refresh their content.
    virtual void Refresh() {}
    /// Runs and clears the one-shot attach callback.
    virtual void OnAttach();
    /// Runs and clears the one-shot detach callback, then forgets the host.
    virtual void OnDetach();

    UiBaseWindow* ParentWindow() const { return _parentWindow.Get(); }

    std::function<void()> EventOnAttach;
    std::function<void()> EventOnDettach;

private:
    engine::Ref<UiBaseWindow> _parentWindow;
};
