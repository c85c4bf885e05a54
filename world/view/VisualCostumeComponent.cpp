// VisualCostumeComponent: the four callbacks and the component's reset.
#include "world/view/VisualCostumeComponent.h"

#include "engine/anim/Skin.h"
#include "engine/assets/Texture2D.h"

// Forwards costume requests to installed callbacks, in the order they were added, and resets the
// pooled component between uses. The callbacks are lists that grow with each install, so OnAdd and
// OnRemove both empty them; otherwise a reused component would run the same callback twice.
void VisualCostumeComponent::EquipCostume(const std::string& name, COSTUME_EQUIP_TYPE type) {
    for (const auto& d : _equipCostumeDelegate) d(*this, name, type);
}

void VisualCostumeComponent::EquipAttachment(const std::string& name, COSTUME_EQUIP_TYPE type) {
    for (const auto& d : _equipAttachmentDelegate) d(*this, name, type);
}

void VisualCostumeComponent::ApplyCostume() {
    for (const auto& d : _applyCostumeDelegate) d(*this);
}

void VisualCostumeComponent::ApplySkin(const engine::SkinPtr& skin) {
    for (const auto& d : _applySkinDelegate) d(*this, skin);
}

void VisualCostumeComponent::Clear() {
    Attachments.clear();
    if (EquipsSkin) EquipsSkin->Clear();
    if (CollectedSkin) CollectedSkin->Clear();
}

void VisualCostumeComponent::OnAdd() {
    CostumeDatas.clear();
    _equipCostumeDelegate.clear();
    _applyCostumeDelegate.clear();
    _equipAttachmentDelegate.clear();
    _applySkinDelegate.clear();
    Attachments.clear();
    _costumeLayerHandler.Init();
}

void VisualCostumeComponent::OnRemove() {
    // Must run before the resets: it empties the skin objects themselves, which another holder of
    // the same skin would otherwise still see filled.
    Clear();
    Attachments.clear();
    EquipsSkin.reset();
    CollectedSkin.reset();
    RuntimeMaterial.reset();
    RuntimeAtlas.reset();
    _equipCostumeDelegate.clear();
    _applyCostumeDelegate.clear();
    _equipAttachmentDelegate.clear();
    _applySkinDelegate.clear();
}

void VisualCostumeComponent::Reuse() {
    EntityComponentOf::Reuse();
    OnRemove();
    // OnRemove leaves the rows and the layer set alone, so they are reset here.
    CostumeDatas.clear();
    _costumeLayerHandler = CostumeLayerHandler();
}
