// UiTownCollectionWindow: the collection NPC's window, a frame with the costume, monster card and job tabs.
#pragma once

#include <cstdint>

#include "engine/base/Object.h"
#include "ui/framework/UiBaseWindow.h"
#include "ui/framework/UiPopupWindow.h"

class UiBaseMenuTab;
class UiTownCollectionCostumeWindow;
class UiTownCollectionMonsterCardWindow;

/// The job tab: its template only.
class UiTownCollectionJobWindow : public UiBaseWindow {};

/// Opened by the town's collection NPC; always opens on the costume tab, and exactly one tab window is open
/// while it is. Its template holds the three tab windows as children. Main thread only.
class UiTownCollectionWindow : public UiPopupWindow<UiTownCollectionWindow> {
public:
    static constexpr std::string_view TITLE = "컬렉션";
    /// The menu tab's index is the value.
    enum class TAB_TYPE : int32_t { COSTUME = 0, MONSTERCARD = 1, JOB = 2, MAX = 3 };

    /// The header titled "컬렉션" without currencies, then the costume tab.
    void Open() override;
    using UiPopupWindow::Open;
    /// Base quit (the header returns), then the open tab window quits.
    void Quit() override;
    /// Quits the open tab window and opens the chosen one; other values open nothing.
    void SetGroupWindowTab(TAB_TYPE tab);
    void OnClickMenuTab(int index) { SetGroupWindowTab(static_cast<TAB_TYPE>(index)); }

    TAB_TYPE CurrentTabType() const { return _currentTabType; }
    UiBaseWindow* CurrentWindow() const { return _currentWindow.Get(); }
    UiBaseMenuTab* MenuTab() const { return _uiBaseMenuTab.Get(); }
    UiTownCollectionCostumeWindow* CostumeWindow() const { return _uiTownCollectionCostumeWindow.Get(); }
    UiTownCollectionMonsterCardWindow* MonsterCardWindow() const { return _uiTownCollectionMonsterCardWindow.Get(); }
    UiTownCollectionJobWindow* JobWindow() const { return _uiTownCollectionJobWindow.Get(); }

protected:
    void OnCreate() override;

private:
    engine::Ref<UiBaseMenuTab> _uiBaseMenuTab;
    engine::Ref<UiTownCollectionCostumeWindow> _uiTownCollectionCostumeWindow;
    engine::Ref<UiTownCollectionMonsterCardWindow> _uiTownCollectionMonsterCardWindow;
    engine::Ref<UiTownCollectionJobWindow> _uiTownCollectionJobWindow;
    engine::Ref<UiBaseWindow> _currentWindow;
    TAB_TYPE _currentTabType = TAB_TYPE::MAX;
};
