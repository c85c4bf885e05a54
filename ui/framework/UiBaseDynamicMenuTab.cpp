// The dynamic tab bar: spawning, click reporting, styling and clearing of its tabs.
#include "ui/framework/UiBaseDynamicMenuTab.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/pool/SpawnTemplate.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateInstantiator.h"
#include "engine/templates/TemplateValue.h"
#include "engine/templates/WindowTemplate.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "ui/framework/BaseDynamicMenuSlot.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UiMenuTabTemplate.h"

// Builds tabs from pooled slot objects and routes their clicks by function value, not by position.
// AddSubTab takes an object from Spawn, wires its button to OnClickTabButton and records the slot
// in _subTabInstances, the list that SetMenuTab styles and ClearSubTabIsntances hands back through
// Despawn. Adding a tab applies no highlight, so a SetMenuTab or SetCurrentTab call has to follow.
void UiBaseDynamicMenuTab::AddSubTab(std::string_view slotTemplateName, std::string_view title, int functionValue) {
    // Counted before the append, so the first tab is named "0" and the third "2"; a failed add
    // uses up no number.
    const size_t position = _subTabInstances.size();
    engine::SceneObject* object = Spawn(slotTemplateName);
    if (!object) {
        engine::Log::Error("dynamic tab on \"" + Owner().Name() + "\": cannot spawn \"" + std::string(slotTemplateName) +
                           "\"");
        return;
    }
    object->SetName(std::to_string(position));
    auto* slot = object->GetComponent<BaseDynamicMenuSlot>();
    if (!slot) {
        engine::Log::Error("dynamic tab on \"" + Owner().Name() + "\": \"" + std::string(slotTemplateName) +
                           "\" has no tab slot component");
        // Handed back here because the object is not yet in _subTabInstances, so
        // ClearSubTabIsntances would not reach it.
        Despawn(object);
        return;
    }
    slot->SetData(title, functionValue);
    // The highlight follows the value a tab was added with, whatever its slot template says.
    slot->SetTabIndex(functionValue);
    if (engine::Button* button = slot->ButtonTab()) {
        // The handler tests this reference at click time, so a click that arrives after the bar is
        // gone does nothing.
        engine::Ref<UiBaseDynamicMenuTab> self(this);
        button->OnClick().AddListener([self, functionValue] {
            if (UiBaseDynamicMenuTab* bar = self.Get()) bar->OnClickTabButton(functionValue);
        });
    }
    _subTabInstances.emplace_back(slot);
}

void UiBaseDynamicMenuTab::OnClickTabButton(int functionValue) {
    // Styled first, so listeners of EventOnClickTab already read the new value from
    // CurrentTabIndex().
    SetMenuTab(functionValue);
    EventOnClickTab.Invoke(functionValue);
}

void UiBaseDynamicMenuTab::SetMenuTab(int functionValue) {
    for (const auto& ref : _subTabInstances) {
        BaseDynamicMenuSlot* slot = ref.Get();
        engine::Button* button = slot ? slot->ButtonTab() : nullptr;
        auto* image = button ? button->Owner().GetComponent<engine::Image>() : nullptr;
        // With tabs added for 10, 20 and 20, selecting 20 gives the active sprite to both of the
        // last two.
        if (image) image->SetSprite(slot->TabIndex() == functionValue ? _spriteActiveSprite : _spriteEnableSprite);
    }
    // Stored even when no tab carries the value, so SetCurrentTab can apply it to tabs added
    // later.
    _currentTabIndex = functionValue;
}

void UiBaseDynamicMenuTab::ClearSubTabIsntances() {
    for (const auto& ref : _subTabInstances) {
        BaseDynamicMenuSlot* slot = ref.Get();
        if (!slot) continue;
        // AddSubTab adds a listener on every use of a slot. Without this, a reused slot would also
        // report the value of its earlier tab.
        if (engine::Button* button = slot->ButtonTab()) button->OnClick().RemoveAllListeners();
        Despawn(&slot->Owner());
    }
    _subTabInstances.clear();
}

engine::SceneObject* UiBaseDynamicMenuTab::Spawn(std::string_view templateName) {
    engine::SpawnPool* pool = _slotPool.Get();
    if (!pool) _slotPool = pool = Owner().AddComponent<engine::SpawnPool>();
    UIManager::TemplatePtr tmpl = UIManager::Instance().LoadWindowUI(templateName);
    if (!tmpl) return nullptr;
    engine::Transform* spawn = _spawnTransform.Get();
    engine::SceneObject* parent = spawn ? &spawn->Owner() : &Owner();
    engine::Transform* t =
        pool->Spawn(engine::SpawnTemplate::FromTemplate(tmpl), parent->GetTransform().Position(), {}, parent);
    if (!t) return nullptr;
    // A reused slot can sit anywhere among its siblings; moving it last keeps the sibling order
    // equal to the order of adding.
    t->Owner().SetAsLastSibling();
    return &t->Owner();
}

void UiBaseDynamicMenuTab::Despawn(engine::SceneObject* object) {
    engine::Transform* back = _despawnTransform.Get();
    if (engine::SpawnPool* pool = _slotPool.Get()) pool->Despawn(object, back ? &back->Owner() : &Owner());
}

void UiBaseDynamicMenuTab::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    _spriteActiveSprite = p.GetString("spriteActiveSprite");
    _spriteEnableSprite = p.GetString("spriteEnableSprite");
    const std::string spawn = p.GetString("spawnTransform");
    const std::string despawn = p.GetString("despawnTransform");
    engine::Ref<UiBaseDynamicMenuTab> self(this);
    // The node lookup waits until the template is built, while the sprite names above are plain
    // text and are stored at once.
    ctx.AfterBuild([self, spawn, despawn, &ctx] {
        UiBaseDynamicMenuTab* bar = self.Get();
        if (!bar) return;
        MenuTabTemplate::Binder bind(bar->Owner(), ctx, "UiBaseDynamicMenuTab");
        engine::SceneObject* spawnNode = spawn.empty() ? &bar->Owner() : bind.Object(spawn);
        engine::SceneObject* despawnNode = despawn.empty() ? &bar->Owner() : bind.Object(despawn);
        // A node that is not found leaves the reference as it was; while it is unset, Spawn and
        // Despawn use the bar's own node.
        if (spawnNode) bar->_spawnTransform = &spawnNode->GetTransform();
        if (despawnNode) bar->_despawnTransform = &despawnNode->GetTransform();
    });
}
