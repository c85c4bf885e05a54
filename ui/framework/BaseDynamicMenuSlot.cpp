// Template settings of the dynamic tab slots.
#include "ui/framework/BaseDynamicMenuSlot.h"

#include <string>

#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateInstantiator.h"
#include "engine/templates/TemplateValue.h"
#include "engine/ui/Selectable.h"
#include "ui/framework/UiMenuTabTemplate.h"

// Reads a slot's tab index at once but leaves finding its button until the template is built, when
// the nodes it may name exist. A missing "tabIndex" keeps the current value.
void BaseDynamicMenuSlot::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    _tabIndex = p.GetInt("tabIndex", _tabIndex);
    const std::string button = p.GetString("buttonTab");
    engine::Ref<BaseDynamicMenuSlot> self(this);
    // The slot is held through a Ref and checked again, because it may be gone by the time this
    // runs. The context is captured by reference and must still be alive then.
    ctx.AfterBuild([self, button, &ctx] {
        BaseDynamicMenuSlot* slot = self.Get();
        if (!slot) return;
        if (button.empty()) {
            slot->_buttonTab = slot->Owner().GetComponent<engine::Button>();
            if (!slot->_buttonTab) ctx.Error("slot \"" + slot->Owner().Name() + "\" has no button");
            return;
        }
        MenuTabTemplate::Binder bind(slot->Owner(), ctx, "BaseDynamicMenuSlot");
        slot->_buttonTab = bind.Component<engine::Button>(button);
    });
}
