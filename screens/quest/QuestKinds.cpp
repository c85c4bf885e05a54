// Registration of the quest screens' template kinds.
#include "screens/quest/QuestKinds.h"

#include "screens/quest/UiLobbyQuestPopupWindow.h"
#include "screens/quest/UiQuestMainWindow.h"
#include "screens/quest/UiQuestRepeatWindow.h"
#include "screens/quest/UiQuestSlot.h"
#include "ui/framework/UiComponentKinds.h"

// Makes the quest screens known to the template system by registering each class as a kind, most
// under an explicit name.
void RegisterQuestKinds() {
    // The guard is keyed to this function's address, so repeated calls in one run return here
    // without registering anything twice.
    if (!FirstRegistrationInRun<&RegisterQuestKinds>()) return;
    RegisterWindowKind<UiLobbyQuestPopupWindow>();
    RegisterSettingsKind<UiQuestMainWindow>("UiQuestMainWindow");
    RegisterSettingsKind<UiQuestDailyWindow>("UiQuestDailyWindow");
    RegisterSettingsKind<UiQuestWeeklyWindow>("UiQuestWeeklyWindow");
    RegisterSettingsKind<UiQuestSlot>("UiQuestSlot");
    RegisterSettingsKind<UiQuestRewardBoxSlot>("UiQuestRewardBoxSlot");
}
