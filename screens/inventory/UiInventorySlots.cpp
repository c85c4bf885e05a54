// The inventory slot views: their marks and labels.
#include "screens/inventory/UiInventorySlots.h"

#include <string>

#include "engine/scene/SceneObject.h"
#include "engine/text/TextFormat.h"
#include "engine/ui/Label.h"
#include "ui/widgets/WidgetTemplate.h"

namespace {

// Turns slot state into visible marks by switching template nodes on and off and writing label
// texts. Each slot class first links its nodes in ApplyTemplateSettings, after which its setters
// can be called in any order. The setters store no state of their own, so a reused view keeps its
// last look until they are called again. Unlinked nodes are skipped here, which lets a template
// omit a mark.
void Show(const engine::Ref<engine::SceneObject>& node, bool active) {
    if (engine::SceneObject* object = node.Get()) object->SetActive(active);
}

} // namespace

void UiInventoryBagSlot::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    UiItemSlot::ApplyTemplateSettings(p, ctx);
    // The key strings, including their unusual spelling, have to match the template's property
    // names exactly, so renaming a field must not change its key.
    WidgetTemplate::Link(*this, p, "_gameObjectSelecetd", _gameObjectSelecetd, ctx);
    WidgetTemplate::Link(*this, p, "_gameObejctnew", _gameObejctnew, ctx);
    WidgetTemplate::Link(*this, p, "_gameObjectEquiped", _gameObjectEquiped, ctx);
    WidgetTemplate::Link(*this, p, "_gameObjectFiltered", _gameObjectFiltered, ctx);
    WidgetTemplate::Link(*this, p, "_gameObjectLocked", _gameObjectLocked, ctx);
    WidgetTemplate::Link(*this, p, "_masteryLevelObject", _masteryLevelObject, ctx);
    WidgetTemplate::Link(*this, p, "_lbMasteryLevel", _lbMasteryLevel, ctx);
}

void UiInventoryBagSlot::SetSlotSelected(bool selected) { Show(_gameObjectSelecetd, selected); }
void UiInventoryBagSlot::SetEquiped(bool equiped) { Show(_gameObjectEquiped, equiped); }
void UiInventoryBagSlot::SetNewMark(bool isNew) { Show(_gameObejctnew, isNew); }
void UiInventoryBagSlot::SetFiltered(bool filtered) { Show(_gameObjectFiltered, filtered); }
void UiInventoryBagSlot::SetLocked(bool locked) { Show(_gameObjectLocked, locked); }

void UiInventoryBagSlot::SetMasteryLevel(int32_t level) {
    engine::Label* label = _lbMasteryLevel.Get();
    // Without the label the badge object is left as it was, even for level 0.
    if (!label) return;
    Show(_masteryLevelObject, level != 0);
    // Level 3 reads "Lv. 3". At level 0 the old text stays in the label, hidden with the badge.
    if (level != 0) label->SetText(engine::Format("Lv. {0}", level));
}

void UiInventorySkillSlot::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    UiItemSlot::ApplyTemplateSettings(p, ctx);
    WidgetTemplate::Link(*this, p, "_gameObjectEquiped", _gameObjectEquiped, ctx);
    WidgetTemplate::Link(*this, p, "_gameObjectNotAcquire", _gameObjectNotAcquire, ctx);
    WidgetTemplate::Link(*this, p, "_textRequireLevel", _textRequireLevel, ctx);
    WidgetTemplate::Link(*this, p, "_gameObjectAcquirable", _gameObjectAcquirable, ctx);
    WidgetTemplate::Link(*this, p, "_gameObjectActive", _gameObjectActive, ctx);
    WidgetTemplate::Link(*this, p, "_gameObjectFiltered", _gameObjectFiltered, ctx);
}

// Exactly one of three looks results: acquired shows neither cover nor mark, learnable shows the
// mark, and anything else shows the cover. Every branch sets both nodes, so nothing remains from a
// previous skill.
void UiInventorySkillSlot::SetAcquire(bool isAcqiure, bool isAcquirable, int32_t requreLevel) {
    if (isAcqiure || isAcquirable) {
        Show(_gameObjectNotAcquire, false);
        // Being acquired wins when both flags are true, so an owned skill does not show the
        // learnable mark.
        Show(_gameObjectAcquirable, !isAcqiure);
        return;
    }
    Show(_gameObjectNotAcquire, true);
    // The text is written only on this path, where the cover is visible; a required level of 15
    // reads "레벨 15".
    if (engine::Label* label = _textRequireLevel.Get())
        label->SetText(engine::Format("레벨 {0}", requreLevel));
    Show(_gameObjectAcquirable, false);
}

void UiInventorySkillSlot::SetEquiped(bool equiped) { Show(_gameObjectEquiped, equiped); }
void UiInventorySkillSlot::SetFiltered(bool filtered) { Show(_gameObjectFiltered, filtered); }

// Replaces the base behaviour: the number is a skill level here. Zero hides the group and leaves
// the label's text untouched.
void UiInventorySkillSlot::SetCount(int32_t count) {
    Show(_gameObjectActive, count != 0);
    if (count == 0) return;
    if (engine::Label* label = CountLabel()) {
        // Showing the group does not change the label's own active flag, so the label is switched
        // on as well.
        label->Owner().SetActive(true);
        label->SetText(engine::Format("레벨 {0}", count));
    }
}

// This slot links just two marks on top of the base parts; the other bag marks have no counterpart
// here.
void UiInventoryItemSlot::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    UiItemSlot::ApplyTemplateSettings(p, ctx);
    WidgetTemplate::Link(*this, p, "_gameObejctnew", _gameObejctnew, ctx);
    WidgetTemplate::Link(*this, p, "_gameObjectEquiped", _gameObjectEquiped, ctx);
}

void UiInventoryItemSlot::SetEquiped(bool equiped) { Show(_gameObjectEquiped, equiped); }
void UiInventoryItemSlot::SetNewItem(bool isNew) { Show(_gameObejctnew, isNew); }
