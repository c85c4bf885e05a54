// Registration of the battle screen's template kinds.
#include "screens/battle/BattleComponentKinds.h"

#include "screens/battle/UiBattleHud.h"
#include "screens/battle/UiBattleSkillButton.h"
#include "screens/battle/UiBattleWindow.h"
#include "screens/battle/UiBuffIcon.h"
#include "screens/battle/UiDamageText.h"
#include "ui/framework/UiComponentKinds.h"

// Registers the battle screen's component kinds, the window through its own call and the rest as
// settings or plain kinds, behind a guard keyed on this function's address that makes a repeat
// call in the same run return early.
void RegisterBattleComponentKinds() {
    if (!FirstRegistrationInRun<&RegisterBattleComponentKinds>()) return;
    RegisterWindowKind<UiBattleWindow>();
    RegisterSettingsKind<UiBattleSkillButton>("UiBattleSkillButton");
    RegisterSettingsKind<UiBattleHud>("UiBattleHud");
    RegisterSettingsKind<UiBattlePlayerHud>("UiBattlePlayerHud");
    RegisterSettingsKind<UiDamageText>("UiDamageText");
    RegisterPlainKind<UiDamageGroup>("UiDamageGroup");
    RegisterSettingsKind<UiBuffIcon>("UiBuffIcon");
}
