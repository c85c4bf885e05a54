// Registration of the battle screen's template kinds.
#include "screens/battle/BattleComponentKinds.h"

#include "engine/loop/Application.h"
#include "screens/battle/UiBattleHud.h"
#include "screens/battle/UiBattleSkillButton.h"
#include "screens/battle/UiBattleWindow.h"
#include "screens/battle/UiBuffIcon.h"
#include "screens/battle/UiDamageText.h"
#include "ui/framework/UiComponentKinds.h"

namespace {
/// Marks the run whose kind registry holds the battle kinds.
struct BattleKindsRegistered {
    bool done = false;
};
} // namespace

void RegisterBattleComponentKinds() {
    bool& registered = engine::ApplicationStore<BattleKindsRegistered>().done;
    if (registered) return;
    registered = true;
    RegisterWindowKind<UiBattleWindow>();
    RegisterSettingsKind<UiBattleSkillButton>("UiBattleSkillButton");
    RegisterSettingsKind<UiBattleHud>("UiBattleHud");
    RegisterSettingsKind<UiBattlePlayerHud>("UiBattlePlayerHud");
    RegisterSettingsKind<UiDamageText>("UiDamageText");
    engine::TemplateKinds::Register("UiDamageGroup", [](engine::SceneObject& o, const engine::TemplateValue&,
                                                        engine::TemplateBuildContext&) -> engine::Component* {
        return o.AddComponent<UiDamageGroup>();
    });
    RegisterSettingsKind<UiBuffIcon>("UiBuffIcon");
}
