// The character tab: switching between its three pages and its music.
#include "screens/character/UiLobbyBodyCharacterWindow.h"

#include "core/audio/SoundManager.h"
#include "screens/character/UiCharacterCostumeWindow.h"
#include "screens/character/UiCharacterEquipWindow.h"
#include "screens/character/UiCharacterSkillWindow.h"
#include "screens/tutorial/TutorialManager.h"
#include "ui/framework/UiBaseMenuTab.h"

// Binds the tab strip and the three pages and keeps at most one page open through
// SetGroupWindowTab. The strip reports a plain index that is cast to TAB_TYPE, so its buttons must
// follow the enum's order: equipment, skill, costume. The skill tutorial reaches the skill page
// through a finder registered here.
void UiLobbyBodyCharacterWindow::OnCreate() {
    UiLobbyBodyBaseWindow::OnCreate();
    _tabCharacterMenu = BindNode<UiBaseMenuTab>("_tabCharacterMenu");
    _uiCharacterEquipWindow = BindNode<UiCharacterEquipWindow>("_uiCharacterEquipWindow");
    _uiCharacterSkillWindow = BindNode<UiCharacterSkillWindow>("_uiCharacterSkillWindow");
    _uiCharacterCostumeWindow = BindNode<UiCharacterCostumeWindow>("_uiCharacterCostumeWindow");
    engine::Ref<UiLobbyBodyCharacterWindow> self(this);
    if (UiBaseMenuTab* tabs = _tabCharacterMenu.Get())
        tabs->EventOnClickTab.AddListener([self](int index) { if (self) self->OnClickTabButton(index); });
    // The skill tutorial points at the skill page's inventory slots.
    TutorialManager::Instance().SetSkillSlotTargetFinder([self](int32_t skillIdx) -> UiNotifyTarget* {
        // The finder can outlive this window, so it answers null once the window or its page is
        // gone.
        UiCharacterSkillWindow* page = self ? self->CharacterSkillWindow() : nullptr;
        return page ? page->FindNotfyTarget(skillIdx) : nullptr;
    });
}

void UiLobbyBodyCharacterWindow::Open() {
    UiLobbyBodyBaseWindow::Open();
    SetGroupWindowTab(TAB_TYPE::EQUIP);
}

void UiLobbyBodyCharacterWindow::SetGroupWindowTab(TAB_TYPE tab) {
    // The shown page quits before the next one opens, so choosing the current tab again closes and
    // reopens its page. A page that was not bound leaves no current window, but the tab is still
    // marked.
    if (UiBaseWindow* shown = _currentWindow.Get()) shown->Quit();
    UiBaseWindow* next = nullptr;
    switch (tab) {
    case TAB_TYPE::EQUIP: next = _uiCharacterEquipWindow.Get(); break;
    case TAB_TYPE::SKILL: next = _uiCharacterSkillWindow.Get(); break;
    case TAB_TYPE::COSTUME: next = _uiCharacterCostumeWindow.Get(); break;
    }
    if (next) next->Open();
    _currentWindow = next;
    _currentTabType = tab;
    if (UiBaseMenuTab* tabs = _tabCharacterMenu.Get()) tabs->SetMenuTab(static_cast<int>(tab));
    OnMenuChange();
}

void UiLobbyBodyCharacterWindow::Quit() {
    UiLobbyBodyBaseWindow::Quit();
    if (UiBaseWindow* shown = _currentWindow.Get()) shown->Quit();
    // Forgetting the page keeps the next Open from quitting it a second time.
    _currentWindow.Reset();
}

void UiLobbyBodyCharacterWindow::PlayBG() {
    if (SoundManager::IsNull()) return;
    SoundManager::Instance().PlayBGSound("Inventory_BGM_EQUIPMENT", false, true, false);
}
