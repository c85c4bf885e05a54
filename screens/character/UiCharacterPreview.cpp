// The preview's skeleton graphic and job skeletons.
#include "screens/character/UiCharacterPreview.h"

#include <array>
#include <string>

#include "core/resources/ResourceManager.h"
#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonData.h"
#include "engine/anim/SkeletonRenderer.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateValue.h"
#include "player/UserManager.h"
#include "world/view/UiVisualCostumeCharacter.h"

namespace {

engine::SkeletonDataPtr JobSkeleton(const std::string& name) {
    const engine::AssetPtr asset =
        ResourceManager::Instance().Load("Prefab/Actor/" + name + "/" + name, AssetBundleType::Prefab);
    if (!asset) return nullptr;
    auto data = engine::SkeletonData::FromAsset(asset);
    if (!data) {
        engine::Log::Error("character preview: " + data.Error());
        return nullptr;
    }
    return data.Value();
}

} // namespace

void UiCharacterPreview::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext&) {
    _scale = p.GetFloat("scale", _scale);
    Owner().GetTransform().SetLocalScale({_scale, _scale, 1});
}

void UiCharacterPreview::OnCreate() {
    auto* graphic = Owner().AddComponent<engine::SkeletonRenderer>();
    _character = Owner().AddComponent<UiVisualCostumeCharacter>();
    _character->SetGraphic(graphic);
    _character->SetJobSpineDatas(
        {nullptr, JobSkeleton("player_fighter"), JobSkeleton("player_hunter"), JobSkeleton("player_mage")});
}

std::string UiCharacterPreview::IdleAnimationName() {
    const bool twoHand = !UserManager::Instance().CostumeHandler.GetCostume(COSTUME_EQUIP_TYPE::TWO_HAND).empty();
    return twoHand ? "2hd_idle_town" : "1hd_idle_town";
}

std::string UiCharacterPreview::PlayIdle() {
    std::string name = IdleAnimationName();
    if (_character) _character->PlayAnimation(name, true);
    return name;
}

void UiCharacterPreview::ResetToPlayerLook() {
    if (!_character) return;
    const CostumeLayerHandler& look = UserManager::Instance().CostumeHandler;
    for (int32_t layer = static_cast<int32_t>(COSTUME_EQUIP_TYPE::BODY);
         layer <= static_cast<int32_t>(COSTUME_EQUIP_TYPE::EMOTION); ++layer) {
        const auto type = static_cast<COSTUME_EQUIP_TYPE>(layer);
        _character->EquipCostume(look.GetCostume(type), type);
    }
    _character->Apply();
    PlayIdle();
}
