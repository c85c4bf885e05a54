// The slot views of the inventory grids: bag slots (equipment, costumes, items), skill slots and small item slots.
#pragma once

#include <cstdint>

#include "engine/base/Object.h"
#include "ui/widgets/UiItemSlot.h"

namespace engine {
class Label;
class SceneObject;
class TemplateBuildContext;
class TemplateValue;
} // namespace engine

/// A bag entry's slot: the item slot with its selected, new, equipped, filtered, lock and mastery marks. Optional
/// parts the template leaves out make their setters do nothing.
class UiInventoryBagSlot : public UiItemSlot {
public:
    void SetSlotSelected(bool selected);
    void SetEquiped(bool equiped);
    void SetNewMark(bool isNew);
    void SetFiltered(bool filtered);
    void SetLocked(bool locked);
    /// Level 0 hides the badge; otherwise "Lv. {0}".
    void SetMasteryLevel(int32_t level);

    /// The item slot's parts, then "_gameObjectSelecetd", "_gameObejctnew", "_gameObjectEquiped",
    /// "_gameObjectFiltered", "_gameObjectLocked", "_masteryLevelObject", "_lbMasteryLevel" (node names).
    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

    engine::SceneObject* SelectedMark() const { return _gameObjectSelecetd.Get(); }
    engine::SceneObject* NewMark() const { return _gameObejctnew.Get(); }
    engine::SceneObject* EquipedMark() const { return _gameObjectEquiped.Get(); }
    engine::SceneObject* FilteredMark() const { return _gameObjectFiltered.Get(); }
    engine::SceneObject* LockedMark() const { return _gameObjectLocked.Get(); }
    engine::SceneObject* MasteryBadge() const { return _masteryLevelObject.Get(); }
    engine::Label* MasteryLabel() const { return _lbMasteryLevel.Get(); }

private:
    engine::Ref<engine::SceneObject> _gameObjectSelecetd;
    engine::Ref<engine::SceneObject> _gameObejctnew;
    engine::Ref<engine::SceneObject> _gameObjectEquiped;
    engine::Ref<engine::SceneObject> _gameObjectFiltered;
    engine::Ref<engine::SceneObject> _gameObjectLocked;
    engine::Ref<engine::SceneObject> _masteryLevelObject;
    engine::Ref<engine::Label> _lbMasteryLevel;
};

/// A skill's slot: slotted mark, locked cover with the required level, learnable mark, level group, filtered
/// overlay.
class UiInventorySkillSlot : public UiItemSlot {
public:
    /// Acquired or learnable: no cover, the learnable mark only while not acquired; else the cover with the
    /// required level.
    void SetAcquire(bool isAcqiure, bool isAcquirable, int32_t requreLevel);
    void SetEquiped(bool equiped);
    void SetFiltered(bool filtered);
    /// 0 hides the level group; otherwise "레벨 {0}" in the count label.
    void SetCount(int32_t count) override;

    /// The item slot's parts, then "_gameObjectEquiped", "_gameObjectNotAcquire", "_textRequireLevel",
    /// "_gameObjectAcquirable", "_gameObjectActive", "_gameObjectFiltered" (node names).
    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

    engine::SceneObject* NotAcquireCover() const { return _gameObjectNotAcquire.Get(); }
    engine::Label* RequireLevelLabel() const { return _textRequireLevel.Get(); }
    engine::SceneObject* AcquirableMark() const { return _gameObjectAcquirable.Get(); }
    engine::SceneObject* LevelGroup() const { return _gameObjectActive.Get(); }
    engine::SceneObject* EquipedMark() const { return _gameObjectEquiped.Get(); }
    engine::SceneObject* FilteredMark() const { return _gameObjectFiltered.Get(); }

private:
    engine::Ref<engine::SceneObject> _gameObjectEquiped;
    engine::Ref<engine::SceneObject> _gameObjectNotAcquire;
    engine::Ref<engine::Label> _textRequireLevel;
    engine::Ref<engine::SceneObject> _gameObjectAcquirable;
    engine::Ref<engine::SceneObject> _gameObjectActive;
    engine::Ref<engine::SceneObject> _gameObjectFiltered;
};

/// A smaller item slot with a new mark and an equipped mark.
class UiInventoryItemSlot : public UiItemSlot {
public:
    void SetEquiped(bool equiped);
    void SetNewItem(bool isNew);
    /// The item slot's parts, then "_gameObejctnew" and "_gameObjectEquiped".
    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

private:
    engine::Ref<engine::SceneObject> _gameObejctnew;
    engine::Ref<engine::SceneObject> _gameObjectEquiped;
};
