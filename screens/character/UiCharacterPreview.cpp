// The preview's skeleton, its canvas graphic, its job skeletons and its animation clock.
#include "screens/character/UiCharacterPreview.h"

#include <array>
#include <string>

#include "core/resources/ResourceManager.h"
#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonData.h"
#include "engine/anim/SkeletonRenderer.h"
#include "engine/base/Log.h"
#include "engine/loop/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateValue.h"
#include "engine/ui/SkeletonGraphic.h"
#include "player/UserManager.h"
#include "world/view/UiVisualCostumeCharacter.h"

namespace {

engine::SkeletonDataPtr JobSkeleton(const std::string& name) {
    const engine::AssetPtr asset =
        ResourceManager::Instance().Load("Prefab/Actor/" + name + "/" + name, AssetBundleType::Prefab);
    if (!asset) {
        engine::Log::Warning("character preview: no skeleton " + name + "; that job shows nothing");
        return nullptr;
    }
    auto data = engine::SkeletonData::FromAsset(asset);
    if (!data) {
        engine::Log::Error("character preview: " + data.Error());
        return nullptr;
    }
    return data.Value();
}

} // namespace

void UiCharacterPreview::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext&) {
    _unitsShown = p.GetFloat("unitsShown", _unitsShown);
    if (_graphic) _graphic->SetUnitsShown(_unitsShown);
}

void UiCharacterPreview::OnCreate() {
    auto* skeleton = Owner().AddComponent<engine::SkeletonRenderer>();
    _graphic = Owner().AddComponent<engine::SkeletonGraphic>();
    _graphic->SetUnitsShown(_unitsShown);
    _character = Owner().AddComponent<UiVisualCostumeCharacter>();
    _character->SetGraphic(skeleton);
    _character->SetJobSpineDatas(
        {nullptr, JobSkeleton("player_fighter"), JobSkeleton("player_hunter"), JobSkeleton("player_mage")});
}

UiVisualCostumeCharacter* UiCharacterPreview::Character() {
    // Handed in at every use: without it the character dresses from a bare layer set of its own and shows the
    // skeleton's undressed setup pose, whatever the player wears.
    if (_character && !UserManager::IsNull()) _character->SetCostumeLayerHandler(&UserManager::Instance().CostumeHandler);
    return _character;
}

void UiCharacterPreview::OnUpdate() {
    engine::Skeleton* skeleton = _character ? _character->Skeleton() : nullptr;
    engine::AnimationState* animation = _character ? _character->AnimationState() : nullptr;
    if (!skeleton || !animation) return;
    // The lobby's clock may be scaled (a sped-up battle behind it); the preview keeps a person's pace.
    const float delta = engine::Time::UnscaledDeltaTime();
    skeleton->Update(delta);
    animation->Update(delta);
    animation->Apply(*skeleton);
    // The skeleton renderer rebuilds its mesh from this pose after the frame's updates.
    skeleton->UpdateWorldTransform();
}

std::string UiCharacterPreview::IdleAnimationName() {
    const bool twoHand = !UserManager::Instance().CostumeHandler.GetCostume(COSTUME_EQUIP_TYPE::TWO_HAND).empty();
    return twoHand ? "2hd_idle_town" : "1hd_idle_town";
}

std::string UiCharacterPreview::PlayIdle() {
    std::string name = IdleAnimationName();
    if (UiVisualCostumeCharacter* character = Character()) character->PlayAnimation(name, true);
    return name;
}

void UiCharacterPreview::ResetToPlayerLook() {
    UiVisualCostumeCharacter* character = Character();
    if (!character) return;
    const CostumeLayerHandler& look = UserManager::Instance().CostumeHandler;
    for (int32_t layer = static_cast<int32_t>(COSTUME_EQUIP_TYPE::BODY);
         layer <= static_cast<int32_t>(COSTUME_EQUIP_TYPE::EMOTION); ++layer) {
        const auto type = static_cast<COSTUME_EQUIP_TYPE>(layer);
        character->EquipCostume(look.GetCostume(type), type);
    }
    character->Apply();
    PlayIdle();
}
