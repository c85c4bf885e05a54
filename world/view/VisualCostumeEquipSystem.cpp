// VisualCostumeEquipSystem: equipping rows as part attachments on setup-named slots, hiding, the emotion faces,
// repacking and applying skins.
#include "world/view/VisualCostumeEquipSystem.h"

#include <cmath>
#include <memory>

#include "data/tables/TableManager.h"
#include "data/tables/VisualCostumeTable.h"
#include "engine/anim/AnimationState.h"
#include "engine/anim/Attachment.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonData.h"
#include "engine/anim/Skin.h"
#include "engine/assets/Texture2D.h"
#include "world/ecs/Entity.h"
#include "world/view/SkeletonController.h"
#include "world/view/SpineComponent.h"
#include "world/view/VisualCostumeComponent.h"
#include "world/view/VisualCostumeManager.h"

namespace {

// Carries out the costume calls of an entity: the static handlers installed in OnAddEntity turn
// table rows into setup names on the skeleton data and attachments in the component's "Equips"
// skin. Equipping by itself does not refresh the skeleton. OnApplyCostume hides slots, adds the
// emotion faces, copies "Equips" into the collected skin, has it repacked and shows the result,
// while OnApplySkin shows a ready skin and skips the repack. Part attachments are built from a
// template in the skeleton's default skin and cached by part id in VisualCostumeManager, so
// entities share them.
constexpr std::string_view kTemplateSkin = "default";
constexpr std::string_view kSecondTwoHandSlot = "w_2hd_1";
constexpr std::string_view kFaceSlot = "face1";

// Gives null when the entity, its spine component or the controller is absent. The handlers rely
// on this to do without a skeleton.
SkeletonController* SpineOf(const VisualCostumeComponent& component) {
    const Entity* entity = component.GetEntity();
    const auto* spine = entity ? entity->GetComponent<SpineComponent>() : nullptr;
    return spine ? spine->Skeleton() : nullptr;
}

engine::SkeletonData* DataOf(const VisualCostumeComponent& component) {
    const SkeletonController* spine = SpineOf(component);
    return spine ? spine->GetSkeletonData().get() : nullptr;
}

const VisualCostumeTable::visual_costume_data* FindRow(const std::string& name, COSTUME_EQUIP_TYPE type) {
    return TableManager::Instance().VisualCostumeTableData()->FindCostumeData(name, type);
}

// A slot this skeleton does not have is passed over, so callers may name any slot. An empty name
// means the setup pose shows nothing there.
void SetSetupName(engine::SkeletonData& data, std::string_view slot, std::string_view name) {
    if (engine::SlotData* s = data.FindSlot(slot)) s->attachmentName = std::string(name);
}

} // namespace

void VisualCostumeEquipSystem::OnAddEntity(Entity& entity) {
    ReactiveSystem::OnAddEntity(entity);
    auto* component = entity.GetComponent<VisualCostumeComponent>();
    if (!component) return;
    // These setters append to a list, so the component's OnAdd must have emptied the lists first,
    // or one request would be handled twice.
    component->SetEquipCostumeDelegate(&VisualCostumeEquipSystem::OnEquipCostume);
    component->SetApplyCostumeDelegate(&VisualCostumeEquipSystem::OnApplyCostume);
    component->SetEquipAttachmentDelegate(&VisualCostumeEquipSystem::OnEquipAttachment);
    component->SetApplySkinDelegate(&VisualCostumeEquipSystem::OnApplySkin);
    // Starts with the costume slots bare, so the skeleton's own setup attachments do not show
    // through where nothing is equipped. MAX is left out, being no slot.
    for (const auto& slot : EnumTraits<COSTUME_SLOT_TYPE>::Names)
        if (slot.Value != COSTUME_SLOT_TYPE::MAX) HideSlot(*component, slot.Value);
}

void VisualCostumeEquipSystem::OnRemoveEntity(Entity& entity) {
    ReactiveSystem::OnRemoveEntity(entity);
    const auto* spine = entity.GetComponent<SpineComponent>();
    SkeletonController* controller = spine ? spine->Skeleton() : nullptr;
    // Takes the skin off the skeleton, so that it does not go on showing or holding the look of an
    // entity that has left the system.
    if (engine::Skeleton* skeleton = controller ? controller->GetSkeleton() : nullptr; skeleton && skeleton->GetSkin())
        skeleton->SetSkin(engine::SkinPtr{});
}

void VisualCostumeEquipSystem::Initialize(VisualCostumeComponent& component) {
    if (!component.EquipsSkin)
        component.EquipsSkin = std::make_shared<engine::Skin>(std::string(VisualCostumeManager::EquipsSkinName));
}

void VisualCostumeEquipSystem::OnEquipCostume(VisualCostumeComponent& component, const std::string& name,
                                              COSTUME_EQUIP_TYPE type) {
    const auto* row = FindRow(name, type);
    // Done whether or not a row was found, so an unknown name still takes the old row off. It has
    // to precede the new record, since the old row tells which slots to hide.
    Unequip(component, type);
    if (!row) return;
    Initialize(component);
    engine::SkeletonData* data = DataOf(component);
    // Without skeleton data the row is not recorded and the type stays bare, whereas
    // OnEquipAttachment records its row in that case.
    if (!data) return;
    const int secondTwoHand = data->FindSlotIndex(kSecondTwoHandSlot);
    for (const auto& part : row->Parts) {
        const std::string slotName(EnumToName(part.SlotType));
        const int slotIndex = data->FindSlotIndex(slotName);
        if (slotIndex < 0) continue;
        engine::AttachmentPtr attachment =
            GenerateAttachmentFromEquipAsset(*data, part, slotIndex, std::string(kTemplateSkin), slotName);
        if (!attachment) continue;
        // Set after the attachment is known to exist, so a part that could not be built leaves its
        // slot hidden.
        data->SlotAt(slotIndex)->attachmentName = slotName;
        component.Attachments.push_back(attachment);
        component.EquipsSkin->SetAttachment(slotIndex, slotName, attachment);
        // The one attachment is entered under both hand slots. A skeleton without the second slot
        // gives a negative index and just shows the first.
        if (type == COSTUME_EQUIP_TYPE::TWO_HAND && secondTwoHand >= 0) {
            component.EquipsSkin->SetAttachment(secondTwoHand, kSecondTwoHandSlot, attachment);
            data->SlotAt(secondTwoHand)->attachmentName = std::string(kSecondTwoHandSlot);
        }
    }
    component.CostumeDatas[type] = row;
}

void VisualCostumeEquipSystem::Unequip(VisualCostumeComponent& component, COSTUME_EQUIP_TYPE type) {
    const auto it = component.CostumeDatas.find(type);
    if (it == component.CostumeDatas.end()) return;
    if (it->second)
        for (const auto& part : it->second->Parts) HideSlot(component, part.SlotType);
    component.CostumeDatas.erase(it);
}

void VisualCostumeEquipSystem::OnEquipAttachment(VisualCostumeComponent& component, const std::string& name,
                                                 COSTUME_EQUIP_TYPE type) {
    const auto* row = FindRow(name, type);
    if (!row) return;
    // No attachment is built here: the slots are given their own names, and the skin shown next
    // must already hold attachments under those names.
    if (engine::SkeletonData* data = DataOf(component)) {
        const bool hasSecond = data->FindSlot(kSecondTwoHandSlot) != nullptr;
        for (const auto& part : row->Parts) {
            const std::string_view slotName = EnumToName(part.SlotType);
            if (!data->FindSlot(slotName)) continue;
            SetSetupName(*data, slotName, slotName);
            if (part.SlotType == COSTUME_SLOT_TYPE::w_2hd && hasSecond)
                SetSetupName(*data, kSecondTwoHandSlot, kSecondTwoHandSlot);
        }
    }
    // Recorded so that ApplyHideCostume can read the slots this row hides and Unequip can find its
    // parts.
    component.CostumeDatas[type] = row;
}

void VisualCostumeEquipSystem::HideSlot(VisualCostumeComponent& component, COSTUME_SLOT_TYPE slot) {
    // Changes the setup data and not the live slot, so the part stays visible until
    // RefreshSkeletonAttachments runs.
    if (engine::SkeletonData* data = DataOf(component)) SetSetupName(*data, EnumToName(slot), "");
}

void VisualCostumeEquipSystem::EquipEmotionFace(VisualCostumeComponent& component, const std::string& name,
                                                COSTUME_SLOT_TYPE slot) {
    const auto* row = FindRow(name, COSTUME_EQUIP_TYPE::EMOTION);
    if (!row) return;
    Initialize(component);
    engine::SkeletonData* data = DataOf(component);
    if (!data) return;
    const std::string_view slotName = EnumToName(slot);
    const int slotIndex = data->FindSlotIndex(slotName);
    if (slotIndex < 0) return;
    for (const auto& part : row->Parts) {
        engine::AttachmentPtr attachment =
            GenerateAttachmentFromEquipAsset(*data, part, slotIndex, std::string(kTemplateSkin), name);
        if (!attachment) continue;
        data->SlotAt(slotIndex)->attachmentName = name;
        component.Attachments.push_back(attachment);
        // The key is the face name, so several faces can lie side by side in one slot and be
        // chosen by name. Parts of the same row share the key, and the last one built stays.
        component.EquipsSkin->SetAttachment(slotIndex, name, attachment);
    }
}

void VisualCostumeEquipSystem::ApplyHideCostume(VisualCostumeComponent& component) {
    for (const auto& [type, row] : component.CostumeDatas)
        if (row)
            for (COSTUME_SLOT_TYPE slot : row->HideSlots) HideSlot(component, slot);
}

void VisualCostumeEquipSystem::OnApplyCostume(VisualCostumeComponent& component) {
    // Runs after the rows were equipped and before the refresh, so a hidden slot wins over a row
    // that filled it.
    ApplyHideCostume(component);
    EquipEmotionFace(component, "face_hit", COSTUME_SLOT_TYPE::face1);
    EquipEmotionFace(component, "face_dead", COSTUME_SLOT_TYPE::face1);
    // Each face put on above leaves its own name as the setup name, so the slot would start out
    // with "face_dead". Naming it "face1" again makes the normal face the one at rest.
    if (engine::SkeletonData* data = DataOf(component)) SetSetupName(*data, kFaceSlot, kFaceSlot);

    if (!component.CollectedSkin)
        component.CollectedSkin = std::make_shared<engine::Skin>(std::string(VisualCostumeManager::CollectedSkinName));
    // The collected skin is kept from one call to the next, so it is emptied before the current
    // parts are copied in.
    component.CollectedSkin->Clear();
    Initialize(component);
    component.CollectedSkin->AddSkin(*component.EquipsSkin);

    // The component lets go of its previous page and atlas before the repack fills the same two
    // variables.
    component.RuntimeMaterial.reset();
    component.RuntimeAtlas.reset();
    engine::SkinPtr skin = VisualCostumeManager::Instance().GetRepackedSkin(
        component.CollectedSkin, VisualCostumeManager::RepackedSkinName, component.RuntimeMaterial,
        component.RuntimeAtlas);

    if (SkeletonController* spine = SpineOf(component); spine && spine->GetSkeleton()) {
        spine->GetSkeleton()->SetSkin(skin);
        // Setting the skin is followed by a refresh so that the slots pick up their attachments
        // from the new skin.
        RefreshSkeletonAttachments(*spine);
    }
    // Later repacks find part textures by part id; the part pages need not keep them.
    for (const engine::AttachmentPtr& attachment : component.Attachments) {
        const auto* region = dynamic_cast<const engine::RegionAttachment*>(attachment.get());
        if (region && region->Region() && region->Region()->page) region->Region()->page->texture.reset();
    }
}

void VisualCostumeEquipSystem::OnApplySkin(VisualCostumeComponent& component, const engine::SkinPtr& skin) {
    ApplyHideCostume(component);
    // The skin passed in was not repacked for this component, so the page and atlas of its earlier
    // repack are dropped.
    component.RuntimeMaterial.reset();
    component.RuntimeAtlas.reset();
    if (SkeletonController* spine = SpineOf(component); spine && spine->GetSkeleton()) {
        spine->GetSkeleton()->SetSkin(skin);
        RefreshSkeletonAttachments(*spine);
    }
}

void VisualCostumeEquipSystem::RefreshSkeletonAttachments(SkeletonController& spine) {
    engine::Skeleton* skeleton = spine.GetSkeleton();
    if (!skeleton) return;
    // Setup names are turned into attachments first, then the current animation is applied, so the
    // reset does not undo what the animation sets.
    skeleton->SetSlotsToSetupPose();
    if (engine::AnimationState* state = spine.AnimationState()) state->Apply(*skeleton);
}

engine::AttachmentPtr VisualCostumeEquipSystem::GenerateAttachmentFromEquipAsset(
    const engine::SkeletonData& data, const VisualCostumeTable_costume_parts& part, int slotIndex,
    const std::string& templateSkin, const std::string& templateName) {
    VisualCostumeManager& manager = VisualCostumeManager::Instance();
    // A part built before is returned at once, with no need for a template or a texture. The
    // caller gets the shared object, so changing it would change it for other users too.
    if (engine::AttachmentPtr cached = manager.FindAttachment(part.Id)) return cached;
    const engine::SkinPtr skin = data.FindSkin(templateSkin);
    // The cast gives null both when the template is missing and when it is some other kind of
    // attachment; the callers then skip the part.
    const auto templ =
        skin ? std::dynamic_pointer_cast<engine::RegionAttachment>(skin->GetAttachment(slotIndex, templateName)) : nullptr;
    if (!templ) return nullptr;

    constexpr float ppu = VisualCostumeManager::PartPixelsPerUnit;
    const auto texture = manager.FindVisualCostumeSprite(part);
    if (!texture) return nullptr;
    // Each part gets a page of its own that is exactly its texture, so the region below covers the
    // whole page and its original size equals its size.
    auto page = std::make_shared<engine::AtlasPage>();
    page->name = part.VisualSpritePath;
    page->width = texture->Width();
    page->height = texture->Height();
    page->texture = texture;
    auto region = std::make_shared<engine::AtlasRegion>();
    // The part id ties the region to its part after the page has let go of its texture.
    region->id = part.Id;
    region->name = part.VisualSpritePath;
    region->page = page;
    region->width = region->originalWidth = texture->Width();
    region->height = region->originalHeight = texture->Height();

    // The clone keeps the template's place on its bone and takes the sprite's own size and colours.
    auto clone = std::static_pointer_cast<engine::RegionAttachment>(templ->Copy());
    // These writes go to the copy, so the template in the default skin stays unchanged for the
    // next part.
    clone->path = part.VisualSpritePath;
    clone->color = engine::Color::White();
    // Turns pixels into skeleton units. At 100 pixels per unit, for example, a sprite 50 pixels
    // wide would become 0.5 wide, whatever the template's width was.
    clone->width = static_cast<float>(texture->Width()) / ppu;
    clone->height = static_cast<float>(texture->Height()) / ppu;
    clone->SetRegion(region);
    // Cached when fully set up, so a later lookup does not meet a half-built attachment. The
    // failed cases above cache nothing and are tried again next time.
    manager.AddAttachment(part.Id, clone);
    return clone;
}
