// DockInventory: the shared steps of UiUtil's five inventory docking routines.
#pragma once

#include "ui/framework/UiDockPannel.h"

class UiBaseWindow;

/// The two step orders the inventory kinds need once they are attached.
enum class DockOrder {
    OPEN_FIRST,        ///< open, attach, add the click delegate, initialise (equipment, skill, bless scroll)
    INITIALIZE_FIRST,  ///< attach, initialise, add the click delegate (costume, united)
};

/// Hands `handler` to `window`, then, when both the window and the panel exist, docks it under `parent` in
/// `order`. Returns the window. Window offers SetSortHandler, SetAddClickDelegate and InitializeInventory.
template <class Window, class Handler, class Delegate>
Window* DockInventory(Window* window, UiBaseWindow* parent, UiDockPannel* pannel, Handler* handler, Delegate delegate,
                      DockOrder order) {
    if (!window) return window;
    window->SetSortHandler(handler);
    if (!pannel) return window;
    if (order == DockOrder::OPEN_FIRST) window->Open();
    pannel->SetAttach(window, parent);
    if (order == DockOrder::INITIALIZE_FIRST) window->InitializeInventory();
    if (delegate) window->SetAddClickDelegate(delegate);
    if (order == DockOrder::OPEN_FIRST) window->InitializeInventory();
    return window;
}
