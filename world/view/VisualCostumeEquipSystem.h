// VisualCostumeEquipSystem: puts costume parts on an entity's skeleton and applies its repacked skin (slot
// VisualCostumeEquip).
#pragma once

#include <string>

#include "data/enums/CostumeType.h"
#include "data/tables/TableEnums.h"
#include "engine/anim/SkeletonFwd.h"
#include "world/ecs/ReactiveSystem.h"

class SkeletonController;
class VisualCostumeComponent;
struct VisualCostumeTable_costume_parts;

/// No per-tick work: everything runs when an entity's VisualCostumeComponent invokes the callbacks this system
/// installs. An entity holds its SpineComponent before it gets its VisualCostumeComponent. Which skin slots show
/// is decided by the setup attachment names of the shared skeleton data: each character re-marks its slots each
/// time it is equipped or its skin is applied, and poses its own skeleton right after.
class VisualCostumeEquipSystem : public ReactiveSystem {
public:
    static constexpr EntitySystemIds SystemId = EntitySystemIds::VisualCostumeEquip;
    EntitySystemIds GetSystemId() const override { return SystemId; }
    using ReactiveSystem::Initialize;

    /// Joins the list, installs the four callbacks and empties the setup name of every costume slot.
    void OnAddEntity(Entity& entity) override;
    /// Leaves the list; the skeleton's skin is removed.
    void OnRemoveEntity(Entity& entity) override;

    /// Creates the "Equips" skin when the component has none.
    static void Initialize(VisualCostumeComponent& component);
    /// Unequips the slot, then builds one attachment per part of the row (name, type) that the skeleton has a
    /// slot for, names those slots and records the row; a TWO_HAND part also fills "w_2hd_1". Without a row the
    /// slot stays empty.
    static void OnEquipCostume(VisualCostumeComponent& component, const std::string& name, COSTUME_EQUIP_TYPE type);
    /// Empties the setup names of the recorded row's part slots and forgets the row (attachments stay).
    static void Unequip(VisualCostumeComponent& component, COSTUME_EQUIP_TYPE type);
    /// Re-marks the slots of a row whose repacked skin exists already; records the row; builds nothing.
    static void OnEquipAttachment(VisualCostumeComponent& component, const std::string& name, COSTUME_EQUIP_TYPE type);
    /// Empties the slot's setup name when the skeleton has it.
    static void HideSlot(VisualCostumeComponent& component, COSTUME_SLOT_TYPE slot);
    /// The emotion row `name` built on `slot` under the name `name` (the hit and dead faces).
    static void EquipEmotionFace(VisualCostumeComponent& component, const std::string& name, COSTUME_SLOT_TYPE slot);
    /// Empties the slots every recorded row hides.
    static void ApplyHideCostume(VisualCostumeComponent& component);
    /// Hides, adds the faces, repacks the equipped parts into one atlas and shows the result.
    static void OnApplyCostume(VisualCostumeComponent& component);
    /// Shows an existing repacked skin (the component's own atlas is let go).
    static void OnApplySkin(VisualCostumeComponent& component, const engine::SkinPtr& skin);
    /// The skeleton's slots back to the setup pose, then the animation state applied again.
    static void RefreshSkeletonAttachments(SkeletonController& spine);

    /// The shared attachment of a part: the template of `templateSkin` at (slot, `templateName`) cloned and
    /// re-pointed at the part's sprite, built once per part id; null when the template is missing.
    static engine::AttachmentPtr GenerateAttachmentFromEquipAsset(const engine::SkeletonData& data,
                                                                  const VisualCostumeTable_costume_parts& part,
                                                                  int slotIndex, const std::string& templateSkin,
                                                                  const std::string& templateName);
};
