// The title's popup lookup.
#include "shell/scene/TitleUiController.h"

#include "online/OnlineManager.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UiComponentKinds.h"
#include "screens/title/UiTitleCreateCharacterPopupwindow.h"

// Finds the character-creation popup through the window registry on a cache miss and wires its
// creation event only then; later calls return the cached popup with that handler still set.
UiTitleCreateCharacterPopupwindow* TitleUiController::GetUiTitleCreateCharacterPopupwindow() {
    if (auto* cached = _uiTitleCreateCharacterPopupwindow.Get()) return cached;
    RegisterWindowKind<UiTitleCreateCharacterPopupwindow>();
    const std::string key = WindowKey<UiTitleCreateCharacterPopupwindow>();
    UIManager& registry = UIManager::Instance();
    UiBaseWindow* window = registry.FindWindowUI(key);
    if (!window) window = registry.CreateWindowUI(key, _titleCanvas.Get(), false);
    // A null window or one of another type casts to null, so the cache stays empty and the next
    // call searches again.
    _uiTitleCreateCharacterPopupwindow = dynamic_cast<UiTitleCreateCharacterPopupwindow*>(window);
    if (UiTitleCreateCharacterPopupwindow* popup = _uiTitleCreateCharacterPopupwindow.Get()) {
        // The chosen job and gender become the account's first player.
        popup->SetCreateCharacterEvent([](JOB_TYPE jobType, GENDER_TYPE genderType) {
            // Captures nothing, so the handler does not depend on this controller's lifetime.
            OnlineManager::Instance().SendCreatePlayer(jobType, genderType);
        });
    }
    return _uiTitleCreateCharacterPopupwindow.Get();
}
