// UiLobbyBodyCharacterWindow: the lobby's character tab: the equipment, skill and costume pages behind a tab strip.
#pragma once

#include <cstdint>

#include "engine/base/Object.h"
#include "screens/lobby/UiLobbyBodyBaseWindow.h"

class UiBaseMenuTab;
class UiCharacterCostumeWindow;
class UiCharacterEquipWindow;
class UiCharacterSkillWindow;

/// Opens on the equipment page every time. Main thread only.
class UiLobbyBodyCharacterWindow : public UiLobbyBodyBaseWindow {
public:
    enum class TAB_TYPE : int32_t { EQUIP = 0, SKILL = 1, COSTUME = 2 };

    UiLobbyBodyCharacterWindow() : UiLobbyBodyBaseWindow(LOBBY_TYPE::Character) {}

    /// Base open, then the equipment page.
    void Open() override;
    /// Base quit; the open page closes.
    void Quit() override;
    /// Closes the open page, opens the tab's page and marks the tab, then the lobby body's menu change.
    void SetGroupWindowTab(TAB_TYPE tab);
    void OnClickTabButton(int index) { SetGroupWindowTab(static_cast<TAB_TYPE>(index)); }
    void PlayBG() override;

    TAB_TYPE CurrentTab() const { return _currentTabType; }
    UiBaseWindow* CurrentWindow() const { return _currentWindow.Get(); }
    UiCharacterEquipWindow* CharacterEquipWindow() const { return _uiCharacterEquipWindow.Get(); }
    UiCharacterSkillWindow* CharacterSkillWindow() const { return _uiCharacterSkillWindow.Get(); }
    UiCharacterCostumeWindow* CharacterCostumeWindow() const { return _uiCharacterCostumeWindow.Get(); }

protected:
    void OnCreate() override;

private:
    engine::Ref<UiBaseMenuTab> _tabCharacterMenu;
    engine::Ref<UiCharacterEquipWindow> _uiCharacterEquipWindow;
    engine::Ref<UiCharacterSkillWindow> _uiCharacterSkillWindow;
    engine::Ref<UiCharacterCostumeWindow> _uiCharacterCostumeWindow;
    TAB_TYPE _currentTabType = TAB_TYPE::EQUIP;
    engine::Ref<UiBaseWindow> _currentWindow;
};
