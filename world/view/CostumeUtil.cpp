// CostumeUtil: bag entries onto a costume layer handler, and the slot walks that hand its looks to a visual.
#include "world/view/CostumeUtil.h"

#include <string>

#include "data/costume/CostumeDressing.h"
#include "data/costume/CostumeLayerHandler.h"
#include "records/NetBagData.h"
#include "world/view/UiVisualCostumeCharacter.h"
#include "world/view/VisualCostumeComponent.h"

namespace {

using Slot = COSTUME_EQUIP_TYPE;

// One walk serves both kinds of visual. Slots go up in enum order from 0 to the one below MAX, and
// a slot with an empty look is passed over, so the walk takes nothing off a visual that was
// dressed there before.
template <class Visual, class Step>
void WalkSlots(Visual& visual, const CostumeLayerHandler& handler, Step step) {
    for (int32_t i = 0; i < static_cast<int32_t>(Slot::MAX); ++i) {
        const auto slot = static_cast<Slot>(i);
        const std::string& look = handler.GetCostume(slot);
        if (!look.empty()) step(visual, look, slot);
    }
}

} // namespace

void CostumeUtil::SetCostumeLayerHandler(CostumeLayerHandler& handler, std::span<NetBagData* const> entries,
                                         GENDER_TYPE gender, JOB_TYPE job) {
    CostumeDressing::SetBaseLooks(handler, gender, job);
    // Null pointers are skipped, so a caller may pass a sparse array with gaps for unused places.
    for (const NetBagData* entry : entries)
        if (entry) Equip(handler, *entry);
}

void CostumeUtil::SetCostumeLayerHandler(CostumeLayerHandler& handler, std::span<const NetBagData> entries,
                                         GENDER_TYPE gender, JOB_TYPE job) {
    CostumeDressing::SetBaseLooks(handler, gender, job);
    // An empty span leaves the handler with the base looks set above and whatever it already held.
    for (const NetBagData& entry : entries) Equip(handler, entry);
}

void CostumeUtil::Equip(CostumeLayerHandler& handler, const NetBagData& entry) {
    CostumeDressing::Equip(handler, entry.type, entry.attr_idx);
}

void CostumeUtil::Unequip(CostumeLayerHandler& handler, const NetBagData& entry) {
    // Uses the same two fields as Equip, so the entry must still carry the type and attr_idx it
    // was equipped with for both calls to name the same row.
    CostumeDressing::Unequip(handler, entry.type, entry.attr_idx);
}

void CostumeUtil::Hide(CostumeLayerHandler& handler, COSTUME_EQUIP_TYPE slot, bool hide) {
    // Changes the handler and pushes nothing to a visual; a separate Apply call has to carry the
    // new state there.
    handler.SetHideCostume(slot, hide);
}

void CostumeUtil::ApplyVisualCostumeComponent(VisualCostumeComponent& component, const CostumeLayerHandler& handler) {
    WalkSlots(component, handler, [](VisualCostumeComponent& c, const std::string& look, Slot slot) {
        c.EquipCostume(look, slot);
    });
    // The walk hands over looks and slots but no gender, so without this copy the component's own
    // handler would keep its earlier gender.
    component.GetCostumeLayerHandler().SetGender(handler.GenderType());
}

void CostumeUtil::ApplyAttachment(VisualCostumeComponent& component, const CostumeLayerHandler& handler) {
    // Belongs after ApplyVisualCostumeComponent with the same handler, since it walks the same
    // slots again and does not equip the costumes itself.
    WalkSlots(component, handler, [](VisualCostumeComponent& c, const std::string& look, Slot slot) {
        c.EquipAttachment(look, slot);
    });
}

void CostumeUtil::ApplyVisualCostume(UiVisualCostumeCharacter& character, const CostumeLayerHandler& handler) {
    WalkSlots(character, handler, [](UiVisualCostumeCharacter& u, const std::string& look, Slot slot) {
        u.EquipCostume(look, slot);
    });
}

void CostumeUtil::ApplyAttachment(UiVisualCostumeCharacter& character, const CostumeLayerHandler& handler) {
    WalkSlots(character, handler, [](UiVisualCostumeCharacter& u, const std::string& look, Slot slot) {
        u.EquipAttachment(look, slot);
    });
}
