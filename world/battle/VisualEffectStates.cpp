// VisualEffectStates: animation once, particle life, sound once or looping, and the end.
#include "world/battle/VisualEffectStates.h"

#include <algorithm>

#include "core/audio/SoundManager.h"
#include "data/tables/SkillTables.h"
#include "data/tables/TableManager.h"
#include "engine/audio/AudioClip.h"
#include "world/battle/VisualEffectContext.h"
#include "world/ecs/DelayActionManager.h"
#include "world/ecs/EcsContexts.h"
#include "world/ecs/Entities.h"
#include "world/ecs/Entity.h"
#include "world/ecs/StateComponent.h"
#include "world/ecs/TickController.h"
#include "world/entity/InfoComponent.h"
#include "world/math/RandomSource.h"
#include "world/view/SkeletonController.h"
#include "world/view/SpineComponent.h"

namespace {

constexpr uint32_t kEndAction = 1;

const VisualEffectItemTable_VisualEffectItemData* RowOf(const Entity* entity) {
    const auto* info = entity ? entity->GetComponent<InfoComponent>() : nullptr;
    return info ? info->VisualEffectItemData : nullptr;
}

/// The duration of the group `entity` belongs to, or the particle default when the group or its row is gone or
/// gives none.
int32_t GroupDurationRatio(const Entity* entity) {
    const auto* info = entity ? entity->GetComponent<InfoComponent>() : nullptr;
    const Entity* group = info ? entity->GetContexts().GetEntities().FindEntity(info->ParentGuid) : nullptr;
    const auto* groupInfo = group ? group->GetComponent<InfoComponent>() : nullptr;
    const auto* row = groupInfo ? TableManager::Instance().VisualEffectGroupTableData()->TryFindData(groupInfo->TableId)
                                : nullptr;
    return row && row->duration_ratio > 0 ? row->duration_ratio : VisualEffectContext::DefaultParticleRatio;
}

/// Asks for the END state after `ticks` (at once for 0), while the item still has its states.
void EndAfter(const void* key, Entity& entity, int32_t ticks) {
    auto end = [handle = entity.Handle()] {
        if (Entity* e = handle.Get())
            if (auto* states = e->GetComponent<StateComponent>())
                states->ChangeState(static_cast<int32_t>(VISUAL_EFFECT_STATE_TYPE::END), true);
    };
    if (ticks <= 0) {
        end();
        return;
    }
    DelayActionManager::Instance().AddDelayAction(DelayActionKey::Of(key, kEndAction), end, ticks, entity.Handle());
}

} // namespace

std::string_view VisualEffectIdleState::GetAnimationName() const {
    const auto* row = RowOf(GetEntity());
    if (!row || row->animation_names.empty()) return {};
    const auto count = static_cast<int32_t>(row->animation_names.size());
    const int32_t pick = GetEntity()->GetContexts().Services().Random().Range(0, count);
    return row->animation_names[static_cast<size_t>(pick < 0 || pick >= count ? 0 : pick)];
}

void VisualEffectIdleState::BeginState() {
    Entity* entity = GetEntity();
    const auto* spine = entity->GetComponent<SpineComponent>();
    SkeletonController* skeleton = spine ? spine->Skeleton() : nullptr;
    if (!skeleton) {
        // A particle effect shows for its row's duration (a second without one), then ends like the others.
        const auto* row = RowOf(entity);
        const int32_t ratio = row && row->duration_ratio > 0 ? row->duration_ratio : VisualEffectContext::DefaultParticleRatio;
        EndAfter(this, *entity, TickController::SecondRatioToTick(ratio));
        return;
    }
    skeleton->PlayAnimation(GetAnimationName(), false, 0);
    EndAfter(this, *entity, std::max(1, skeleton->GetAnimationFrame()));
}

void VisualEffectEndState::BeginState() {
    // Handed to the destroy one tick from now, which waits one tick more: one entry two ticks ahead, due in the
    // same run as the second of two would be.
    Entity* entity = GetEntity();
    entity->GetContexts().VisualEffect().DestroyVisualEffect(*entity, 2);
}

void VisualAudioClampIdleState::BeginState() {
    Entity* entity = GetEntity();
    const auto* row = RowOf(entity);
    engine::AudioClipPtr clip;
    if (row) clip = SoundManager::Instance().PlayEffectOrCheck(row->file_name, false, false, static_cast<float>(row->scale_ratio));
    EndAfter(this, *entity, clip ? TickController::SecondToTick(clip->Length()) : 0);
}

void VisualAudioLoopIdleState::BeginState() {
    Entity* entity = GetEntity();
    const auto* row = RowOf(entity);
    _currentAudioFrame = 0;
    _effectVolume = row ? static_cast<float>(row->scale_ratio) : 0;
    engine::AudioClipPtr clip;
    if (row) clip = SoundManager::Instance().PlayEffectOrCheckNotOverlap(row->file_name, false, _effectVolume);
    if (!clip) {
        EndAfter(this, *entity, 0);
        return;
    }
    _audioDuration = row->duration_ratio;
    // A loop is heard for its group's duration (a second without one) and then ends like every other item, so a
    // field that runs for hours does not gather loops that play on forever.
    EndAfter(this, *entity, TickController::SecondRatioToTick(GroupDurationRatio(entity)));
}

void VisualAudioLoopIdleState::UpdateState() {
    if (_currentAudioFrame < _audioDuration) {
        ++_currentAudioFrame;
        return;
    }
    if (const auto* row = RowOf(GetEntity()))
        SoundManager::Instance().PlayEffectOrCheckNotOverlap(row->file_name, false, _effectVolume);
    _currentAudioFrame = 0;
}

void VisualAudioLoopIdleState::Reuse() {
    EffectItemIdleState::Reuse();
    _audioDuration = 0;
    _currentAudioFrame = 0;
    _effectVolume = 0;
}
