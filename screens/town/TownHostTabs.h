// The child switching the town host windows share: close the shown child, open the chosen one, mark its tab.
#pragma once

#include "engine/base/Object.h"
#include "ui/framework/UiBaseMenuTab.h"
#include "ui/framework/UiBaseWindow.h"

/// Quits the child in `current` (if any); then `next` (null: none) becomes the current child and opens, and the
/// tab bar marks `tabIndex`.
inline void SwitchHostChild(engine::Ref<UiBaseWindow>& current, UiBaseWindow* next, UiBaseMenuTab* tabs, int tabIndex) {
    if (UiBaseWindow* shown = current.Get()) shown->Quit();
    current = next;
    if (next) next->Open();
    if (tabs) tabs->SetMenuTab(tabIndex);
}

/// Quits the current child (if any) and forgets it.
inline void QuitHostChild(engine::Ref<UiBaseWindow>& current) {
    if (UiBaseWindow* shown = current.Get()) shown->Quit();
    current.Reset();
}
