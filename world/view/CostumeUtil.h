// CostumeUtil: filling a costume layer handler from equipped bag entries, and handing its looks to a visual.
#pragma once

#include <span>

#include "data/enums/CostumeType.h"
#include "data/enums/GenderType.h"
#include "data/enums/JobType.h"

class CostumeLayerHandler;
class UiVisualCostumeCharacter;
class VisualCostumeComponent;
struct NetBagData;

/// Static. Entries name table rows: one missing from the costume or equipment table throws the table's
/// missing-key error, which ends the caller's operation (the entries handled before it stay written).
class CostumeUtil {
public:
    CostumeUtil() = delete;

    /// The BASE looks of the job and gender (CostumeDressing::SetBaseLooks), then every present entry equipped in
    /// order. Cells it does not write keep their value.
    static void SetCostumeLayerHandler(CostumeLayerHandler& handler, std::span<NetBagData* const> entries,
                                       GENDER_TYPE gender, JOB_TYPE job);
    /// The same over entries held by value.
    static void SetCostumeLayerHandler(CostumeLayerHandler& handler, std::span<const NetBagData> entries,
                                       GENDER_TYPE gender, JOB_TYPE job);
    /// The entry's row on its slot's layer (CostumeDressing::Equip).
    static void Equip(CostumeLayerHandler& handler, const NetBagData& entry);
    /// The entry's row off its slot's layer (CostumeDressing::Unequip).
    static void Unequip(CostumeLayerHandler& handler, const NetBagData& entry);
    static void Hide(CostumeLayerHandler& handler, COSTUME_EQUIP_TYPE slot, bool hide);

    /// Equips every slot's non-empty effective look on the component, BODY to EMOTION, and copies the gender into
    /// the component's own handler.
    static void ApplyVisualCostumeComponent(VisualCostumeComponent& component, const CostumeLayerHandler& handler);
    /// Re-marks every slot's non-empty effective look on an already dressed component, BODY to EMOTION.
    static void ApplyAttachment(VisualCostumeComponent& component, const CostumeLayerHandler& handler);
    /// The two walks on the UI character, without the gender copy.
    static void ApplyVisualCostume(UiVisualCostumeCharacter& character, const CostumeLayerHandler& handler);
    static void ApplyAttachment(UiVisualCostumeCharacter& character, const CostumeLayerHandler& handler);
};
