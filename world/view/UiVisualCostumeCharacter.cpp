// UiVisualCostumeCharacter: job changes, equipping rows on the UI skeleton, and sharing the client skin.
#include "world/view/UiVisualCostumeCharacter.h"

#include "data/costume/CostumeLayerHandler.h"
#include "data/tables/TableManager.h"
#include "data/tables/VisualCostumeTable.h"
#include "engine/anim/AnimationState.h"
#include "engine/anim/Attachment.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonData.h"
#include "engine/anim/SkeletonRenderer.h"
#include "engine/anim/Skin.h"
#include "engine/assets/Texture2D.h"
#include "world/view/VisualCostumeEquipSystem.h"
#include "world/view/VisualCostumeManager.h"

namespace {
// Dresses a character on a UI canvas by keeping two things in step: the setup attachment names in
// the skeleton data and the attachments in skins. SetJob swaps the skeleton, forgets the recorded
// rows and calls Apply, which hands this object to VisualCostumeManager when the dirty flag is
// set. EquipCostume fills the "Equips" skin part by part and ApplyCostume repacks it;
// EquipAttachment marks names without building attachments, which suits a ready skin shown by
// ApplySkin. Both apply methods hide slots first and refresh the skeleton last, since edited setup
// names alone do not change the live slots.
constexpr std::string_view kSecondTwoHandSlot = "w_2hd_1";

/// The texture the first attachment of the skin draws from, or null.
std::shared_ptr<const engine::Texture2D> FirstTexture(const engine::Skin& skin) {
    for (const auto& entry : skin.Entries()) {
        const auto* region = dynamic_cast<const engine::RegionAttachment*>(entry.attachment.get());
        if (region && region->Region() && region->Region()->page) return region->Region()->page->texture;
        return nullptr;
    }
    return nullptr;
}
} // namespace

void UiVisualCostumeCharacter::SetGraphic(engine::SkeletonRenderer* graphic) { _skeleton = graphic; }

engine::SkeletonRenderer* UiVisualCostumeCharacter::Graphic() const { return _skeleton.Get(); }

CostumeLayerHandler& UiVisualCostumeCharacter::Handler() const {
    return _handler ? *_handler : _bareHandler;
}

engine::Skeleton* UiVisualCostumeCharacter::Skeleton() const {
    engine::SkeletonRenderer* graphic = _skeleton.Get();
    return graphic ? graphic->GetSkeleton() : nullptr;
}

engine::SkeletonData* UiVisualCostumeCharacter::Data() const {
    engine::SkeletonRenderer* graphic = _skeleton.Get();
    return graphic ? graphic->GetSkeletonData().get() : nullptr;
}

void UiVisualCostumeCharacter::SetJob(JOB_TYPE job) {
    if (job == _jobType) return;
    // A job from outside that names no skeleton of the template changes nothing.
    const auto index = static_cast<size_t>(static_cast<int32_t>(job));
    if (static_cast<int32_t>(job) < 0 || index >= JobCount) return;
    _jobType = job;
    if (engine::SkeletonRenderer* graphic = _skeleton.Get()) {
        graphic->SetSkeletonData(_jobSpineDatas[index]);
        graphic->Initialize(true);
        _isRender = graphic->GetSkeleton() != nullptr;
    }
    // An animation state is built from one skeleton data, so a job change needs a new one. A job
    // without data gets none, and PlayAnimation and the refresh then skip the animation.
    if (_jobSpineDatas[index])
        _spineAnimation = std::make_unique<engine::AnimationState>(_jobSpineDatas[index]);
    else
        _spineAnimation.reset();
    _isDirty = true;
    // The rows were put on the previous skeleton. Were they kept, EquipCostume would find the same
    // name recorded and return before marking any slot of the new one.
    _costumeDatas.clear();
    Apply();
}

void UiVisualCostumeCharacter::Apply() {
    if (!_isDirty) return;
    VisualCostumeManager::Instance().ApplyUiClientCostume(*this, Handler());
    // Cleared after the dressing, because EquipCostume and Unequip set the flag whenever they
    // change something.
    _isDirty = false;
}

void UiVisualCostumeCharacter::PlayAnimation(const std::string& name, bool loop) {
    (void)loop;
    if (_spineAnimation) _spineAnimation->SetAnimation(0, name, true);
}

void UiVisualCostumeCharacter::EquipCostume(const std::string& name, COSTUME_EQUIP_TYPE type) {
    const auto recorded = _costumeDatas.find(type);
    // With a row recorded, an empty name does not stop here but goes on to Unequip, so it can be
    // used to take that row off.
    if (recorded == _costumeDatas.end() && name.empty()) return;
    if (recorded != _costumeDatas.end() && recorded->second && recorded->second->Name == name) return;
    // Runs before the lookup, so a name without a row leaves the type bare. It must also come
    // before the new row is recorded, because Unequip reads the old row to learn which slots to
    // empty.
    Unequip(type);
    const auto* row = TableManager::Instance().VisualCostumeTableData()->FindCostumeData(name, type);
    if (!row) return;
    Initialize();
    engine::SkeletonData* data = Data();
    if (!data) return;
    const int secondTwoHand = data->FindSlotIndex(kSecondTwoHandSlot);
    for (const auto& part : row->Parts) {
        const std::string slotName(EnumToName(part.SlotType));
        const int slotIndex = data->FindSlotIndex(slotName);
        // A part whose slot this job's skeleton lacks is skipped; the other parts of the row still
        // go on.
        if (slotIndex < 0) continue;
        engine::AttachmentPtr attachment =
            VisualCostumeEquipSystem::GenerateAttachmentFromEquipAsset(*data, part, slotIndex, "default", slotName);
        if (!attachment) continue;
        // The setup name and the skin key are the same string, the slot's own name; the setup pose
        // uses the name to find the attachment in the skin.
        data->SlotAt(slotIndex)->attachmentName = slotName;
        _equipsSkin->SetAttachment(slotIndex, slotName, attachment);
        // A two-hand part shows in two slots: the same attachment object is entered a second time
        // under the second slot's index and name, if the skeleton has that slot.
        if (type == COSTUME_EQUIP_TYPE::TWO_HAND && secondTwoHand >= 0) {
            data->SlotAt(secondTwoHand)->attachmentName = std::string(kSecondTwoHandSlot);
            _equipsSkin->SetAttachment(secondTwoHand, kSecondTwoHandSlot, attachment);
        }
    }
    _costumeDatas[type] = row;
    _isDirty = true;
}

void UiVisualCostumeCharacter::Unequip(COSTUME_EQUIP_TYPE type) {
    const auto it = _costumeDatas.find(type);
    if (it == _costumeDatas.end()) return;
    engine::SkeletonData* data = Data();
    if (it->second) {
        for (const auto& part : it->second->Parts) {
            HideSlot(part.SlotType);
            const std::string_view slotName = EnumToName(part.SlotType);
            if (data && _equipsSkin)
                if (const int index = data->FindSlotIndex(slotName); index >= 0)
                    _equipsSkin->RemoveAttachment(index, slotName);
        }
    }
    _costumeDatas.erase(it);
    _isDirty = true;
}

void UiVisualCostumeCharacter::EquipAttachment(const std::string& name, COSTUME_EQUIP_TYPE type) {
    const auto* row = TableManager::Instance().VisualCostumeTableData()->FindCostumeData(name, type);
    if (!row) return;
    if (engine::SkeletonData* data = Data()) {
        engine::SlotData* second = data->FindSlot(kSecondTwoHandSlot);
        for (const auto& part : row->Parts) {
            engine::SlotData* slot = data->FindSlot(EnumToName(part.SlotType));
            if (!slot) continue;
            slot->attachmentName = slot->name;
            if (part.SlotType == COSTUME_SLOT_TYPE::w_2hd && second) second->attachmentName = second->name;
        }
    }
    // Recorded even when there is no skeleton data, so that ApplyHideCostume and a later Unequip
    // can find the row. Returning early for an unknown name keeps the earlier record.
    _costumeDatas[type] = row;
}

void UiVisualCostumeCharacter::HideSlot(COSTUME_SLOT_TYPE slot) {
    if (engine::SkeletonData* data = Data())
        if (engine::SlotData* s = data->FindSlot(EnumToName(slot))) s->attachmentName.clear();
}

void UiVisualCostumeCharacter::ClearDrawOrder() {
    engine::Skeleton* skeleton = Skeleton();
    if (!skeleton) return;
    for (engine::Slot& slot : skeleton->Slots()) {
        // The setup name must go along with the live attachment, or the next SetSlotsToSetupPose
        // would bring the attachment back.
        if (engine::SlotData* data = skeleton->Data().SlotAt(slot.Index())) data->attachmentName.clear();
        slot.SetAttachment(nullptr);
    }
    for (engine::Slot* slot : skeleton->DrawOrder()) {
        if (engine::SlotData* data = skeleton->Data().SlotAt(slot->Index())) data->attachmentName.clear();
        slot->SetAttachment(nullptr);
    }
}

void UiVisualCostumeCharacter::ApplyHideCostume() {
    for (const auto& [type, row] : _costumeDatas)
        if (row)
            for (COSTUME_SLOT_TYPE slot : row->HideSlots) HideSlot(slot);
}

void UiVisualCostumeCharacter::ApplySkin(const engine::SkinPtr& skin) {
    // Hiding comes after the rows have marked their slots, so a slot that one row fills and
    // another hides ends up empty. It must also precede the refresh, which turns setup names into
    // visible attachments.
    ApplyHideCostume();
    engine::Skeleton* skeleton = Skeleton();
    if (!skeleton || !skin) return;
    skeleton->SetSkin(skin);
    _overrideTexture = FirstTexture(*skin);
    _collectedSkin = skin;
    Initialize();
    // Initialize shows "Equips" when it has just created it, so the skin is filled with the same
    // attachments before the refresh looks them up. Clearing first drops parts left from an
    // earlier look.
    _equipsSkin->Clear();
    _equipsSkin->AddSkin(*_collectedSkin);
    RefreshSkeletonAttachments();
}

void UiVisualCostumeCharacter::ApplyCostume() {
    ApplyHideCostume();
    Initialize();
    // The collected skin may be the shared client skin shown by ApplySkin: the world character still draws it, so
    // the working copy starts as a skin of its own.
    if (!_collectedSkin || _collectedSkin == VisualCostumeManager::Instance().ClientPlayerRepackedSkin())
        _collectedSkin = std::make_shared<engine::Skin>(std::string(VisualCostumeManager::CollectedSkinName));
    // Emptied before copying, so that parts of the previous dressing do not get into the new
    // atlas.
    _collectedSkin->Clear();
    _collectedSkin->AddSkin(*_equipsSkin);
    engine::SkinPtr skin = VisualCostumeManager::Instance().GetRepackedSkin(
        _collectedSkin, VisualCostumeManager::RepackedSkinName, _runtimeMaterial, _runtimeAtlas);
    // The collected skin is just the input of the repack. Emptying it here relies on the returned
    // skin being a separate object.
    _collectedSkin->Clear();
    if (engine::Skeleton* skeleton = Skeleton()) skeleton->SetSkin(skin);
    _overrideTexture = _runtimeAtlas;
    RefreshSkeletonAttachments();
}

void UiVisualCostumeCharacter::Initialize() {
    // An existing "Equips" is kept with its contents, so callers may call this each time before
    // they write to the skin.
    if (_equipsSkin) return;
    _equipsSkin = std::make_shared<engine::Skin>(std::string(VisualCostumeManager::EquipsSkinName));
    if (engine::Skeleton* skeleton = Skeleton()) skeleton->SetSkin(_equipsSkin);
    RefreshSkeletonAttachments();
}

void UiVisualCostumeCharacter::RefreshSkeletonAttachments() {
    engine::Skeleton* skeleton = Skeleton();
    if (!skeleton) return;
    // The setup pose goes first and the current animation on top of it. In the other order the
    // reset would wipe out what the animation had set.
    skeleton->SetSlotsToSetupPose();
    if (_spineAnimation) _spineAnimation->Apply(*skeleton);
}
