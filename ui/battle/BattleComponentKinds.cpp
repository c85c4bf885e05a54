// Registration of the battle screen's template kinds.
#include "ui/battle/BattleComponentKinds.h"

#include "engine/loop/Application.h"
#include "ui/battle/UiBattleHud.h"
#include "ui/battle/UiBattleSkillButton.h"
#include "ui/battle/UiBattleWindow.h"
#include "ui/battle/UiBuffIcon.h"
#include "ui/battle/UiDamageText.h"
#include "ui/framework/UiComponentKinds.h"

namespace {
/// Marks the run whose kind registry holds the battle kinds.
struct BattleKindsRegistered {
    bool done = false;
};
} // namespace

// Runs once per application run: the flag lives in the application's store, so a new run registers
// the kinds again while repeated calls in the same run return early.
void RegisterBattleComponentKinds() {
    // Held by reference, since setting a copy would leave the stored flag false.
    bool& registered = engine::ApplicationStore<BattleKindsRegistered>().done;
    if (registered) return;
    registered = true;
    RegisterWindowKind<UiBattleWindow>();
    RegisterSettingsKind<UiBattleSkillButton>("UiBattleSkillButton");
    RegisterSettingsKind<UiBattleHud>("UiBattleHud");
    RegisterSettingsKind<UiBattlePlayerHud>("UiBattlePlayerHud");
    RegisterSettingsKind<UiDamageText>("UiDamageText");
    // This kind is registered with its own builder, which adds the component and ignores the
    // template's value and context, so settings given for it are not read here.
    engine::TemplateKinds::Register("UiDamageGroup", [](engine::SceneObject& o, const engine::TemplateValue&,
                                                        engine::TemplateBuildContext&) -> engine::Component* {
        return o.AddComponent<UiDamageGroup>();
    });
    RegisterSettingsKind<UiBuffIcon>("UiBuffIcon");
}
