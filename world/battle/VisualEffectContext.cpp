// VisualEffectContext: groups and items, the delayed placement at the owner's socket, spawning, destruction.
#include "world/battle/VisualEffectContext.h"

#include <algorithm>

#include "core/audio/SoundManager.h"
#include "core/math/CustomMath.h"
#include "core/pools/DynamicPools.h"
#include "core/pools/GameObjectPoolManager.h"
#include "data/tables/SkillTables.h"
#include "data/tables/TableManager.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Skeleton.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "world/battle/ProjectileStates.h"
#include "world/battle/VisualEffectStates.h"
#include "world/ecs/DelayActionManager.h"
#include "world/ecs/EcsContexts.h"
#include "world/ecs/Entities.h"
#include "world/ecs/Entity.h"
#include "world/ecs/GuidList.h"
#include "world/ecs/StateComponent.h"
#include "world/ecs/TickController.h"
#include "world/entity/InfoComponent.h"
#include "world/entity/TransformComponent.h"
#include "world/view/BoneFollowComponent.h"
#include "world/view/RenderComponent.h"
#include "world/view/SkeletonController.h"
#include "world/view/SpineComponent.h"
#include "world/view/UnitConversion.h"

namespace {

// Each tag is shifted into the top two bits and xored with the item's guid, so one item can have a
// placement and a destruction pending under different keys: guid 5 gives 0x40000005 for the first
// and 0x80000005 for the second. Only tags 1 to 3 change the guid, as 4 << 30 no longer fits in 32
// bits and leaves 0.
constexpr uint32_t kPlaceAction = 1;
constexpr uint32_t kDestroyAction = 2;
/// Ticks an item takes beyond its delay and play: its idle state begins at the next state-machine run, and the end
/// state has it destroyed two ticks later; one spare.
constexpr int32_t kItemEndTicks = 4;

} // namespace

Entity* VisualEffectContext::CreateVisualEffectGroup(int32_t effectGroupIdx, uint32_t parentGuid, int32_t speedRatio) {
    // The row is fetched before the entity is made, so a missing row ends the call without leaving
    // an empty group behind.
    const GroupRow& row = TableManager::Instance().VisualEffectGroupTableData()->FindData(effectGroupIdx);
    Entity* group = CreateEntity();
    if (!group) return nullptr;
    auto* info = group->AddComponent<InfoComponent>();
    info->SetEntityType(ENTITY_TYPE::VISUAL_EFFECT);
    // DIRECTION marks the entity as a group. DestroyForcedVisualEffect checks for it before it
    // takes an item off the list and drops the emptied group.
    info->SetVisualEffectType(VISUAL_EFFECT_TYPE::DIRECTION);
    info->SetParentGuid(parentGuid);
    // Its items read the group's row by it (a loop plays for the group's duration).
    info->SetTableId(effectGroupIdx);
    // The parent guid must already be set here, because CreateEffectItems finds the owner through
    // info and not through an argument.
    CreateEffectItems(*group, row, *info, speedRatio);
    return group;
}

void VisualEffectContext::CreateEffectItems(Entity& groupEntity, const GroupRow& row, InfoComponent& info,
                                            int32_t speedRatio) {
    for (int32_t itemIdx : row.items) {
        const ItemRow& item = TableManager::Instance().VisualEffectItemTableData()->FindData(itemIdx);
        // The owner is looked up again for each item, before that item is made. The throw comes
        // for a subordinate item too; only the log line is left out for it.
        if (!Contexts().GetEntities().FindEntity(info.ParentGuid)) {
            if (item.is_surbordinate != YES_NO_TYPE::YES) engine::Log::Error("Not Exist OwnerEntity From CreateEffect");
            throw std::runtime_error("visual effect owner " + std::to_string(info.ParentGuid) + " does not exist");
        }
        // An item that could not be made is simply not listed. The list has to hold the others,
        // since the group goes when its last listed child is removed.
        if (Entity* e = CreateEffectItemEntity(item, groupEntity.Guid(), info.ParentGuid, speedRatio))
            info.AddChildGuid(e->Guid());
    }
}

// Makes the item at once but leaves its transform, states and object to PlaceItem, which runs
// after the delay. Until then the item has only its InfoComponent, so code that walks Effects()
// can meet items without a transform.
Entity* VisualEffectContext::CreateEffectItemEntity(const ItemRow& row, uint32_t directionGuid, uint32_t ownerGuid,
                                                    int32_t speedRatio) {
    Entity* owner = Contexts().GetEntities().FindEntity(ownerGuid);
    // A missing owner is logged but does not stop the item: it is then placed from the default
    // values of OwnerMemory, facing right.
    if (!owner) engine::Log::Error("Not Exist parentEntity From CreateEffect");
    Entity* entity = CreateEntity();
    if (!entity) return nullptr;
    // Listed before the placement has run, so Clear also reaches items still waiting out their
    // delay.
    _effects.push_back(entity->Guid());
    // At double speed (20000) a delay of 5000 becomes 5000 / 2.0 = 2500, at half speed (5000) it
    // becomes 10000. Normal speed skips the float arithmetic and keeps the row's exact value. The
    // speed is a divisor here, so it must be above 0.
    int32_t delay = row.delay_ratio;
    if (speedRatio != 10000)
        delay = CustomMath::RoundToInt(static_cast<float>(row.delay_ratio) / (static_cast<float>(speedRatio) * 0.0001f));
    auto* info = entity->AddComponent<InfoComponent>();
    info->SetEntityType(ENTITY_TYPE::VISUAL_EFFECT);
    info->SetVisualEffectType(VISUAL_EFFECT_TYPE::ITEM);
    // The row is handed over by address and read again in PlaceItem, SetEffectItem and
    // SetAudioItem, so the table has to stay loaded while items wait.
    info->SetVisualEffectItemData(&row);
    info->SetOwnerGuid(ownerGuid);
    // Two different links: the parent is the group, used at destruction to take the item off its
    // list, while the owner is the entity whose place and skeleton PlaceItem reads.
    info->SetParentGuid(directionGuid);
    const uint32_t guid = entity->Guid();
    // The placement belongs to the item, not the owner: an owner gone meanwhile leaves the item at the remembered
    // place instead of an item that is never placed and never ends. The memory travels with the placement itself,
    // which runs only while the item lives.
    OwnerMemory remembered;
    if (const auto* t = owner ? owner->GetComponent<TransformComponent>() : nullptr) {
        remembered.position = t->Position();
        remembered.direction = t->Direction();
    }
    DelayActionManager::Instance().AddDelayAction(
        DelayActionKey::Of(this, guid ^ (kPlaceAction << 30)),
        [this, guid, speedRatio, remembered] { PlaceItem(guid, speedRatio, remembered); },
        TickController::SecondRatioToTick(delay), entity->Handle());
    return entity;
}

// Reads the owner as it is now, not as it was when the item was made, so an effect with a delay
// appears where the owner has moved to. The remembered place and direction count only when the
// owner or its transform is gone.
void VisualEffectContext::PlaceItem(uint32_t itemGuid, int32_t speedRatio, const OwnerMemory& remembered) {
    Entities& entities = Contexts().GetEntities();
    Entity* entity = entities.FindEntity(itemGuid);
    if (!entity) return;
    const Vector2Int rememberedPosition = remembered.position;
    const DIRECTION_TYPE rememberedDirection = remembered.direction;
    auto* info = entity->GetComponent<InfoComponent>();
    const ItemRow& row = *info->VisualEffectItemData;
    Entity* owner = entities.FindEntity(info->OwnerGuid());
    const auto* ownerTransform = owner ? owner->GetComponent<TransformComponent>() : nullptr;

    auto* transform = entity->AddComponent<TransformComponent>();
    transform->SetStatic(false);
    transform->SetScale({1, 1});
    // Only a subordinate item has its direction set here: the owner's when the row is directional,
    // otherwise right whatever way the owner faces. Other items keep the direction their new
    // transform starts with.
    if (row.is_surbordinate == YES_NO_TYPE::YES) {
        DIRECTION_TYPE direction = DIRECTION_TYPE::RIGHT;
        if (row.is_direction == YES_NO_TYPE::YES) direction = ownerTransform ? ownerTransform->Direction() : rememberedDirection;
        transform->SetDirection(direction);
    }
    const Vector2Int ownerPosition = ownerTransform ? ownerTransform->Position() : rememberedPosition;
    const auto* ownerSpine = owner ? owner->GetComponent<SpineComponent>() : nullptr;
    SkeletonController* ownerSkeleton = ownerSpine ? ownerSpine->Skeleton() : nullptr;
    // The fallback for an owner without a skeleton, a row without a socket or a socket name no
    // bone has. The row's offset is then not applied either, since it is added to the bone's point
    // only.
    Vector2Int position = ownerPosition;
    if (ownerSkeleton && !row.socket_to_attach.empty()) {
        if (engine::Bone* bone = ownerSkeleton->FindBone(row.socket_to_attach)) {
            // With the bone at (300, 120) and an offset of (10, -20) the item starts at (310,
            // 100).
            position = SkeletonController::GetBonePoint(*owner, *bone) + Vector2Int{row.offset_x, row.offset_y};
            // STAMP takes the owner's angle once and then stays as placed, while LOCAL adds a
            // component that ties the item to the bone. Other coordinate types get the position
            // alone.
            if (row.coordinate_type == COORDINATE_TYPE::STAMP && ownerTransform) {
                transform->SetAngle(ownerTransform->Angle());
            } else if (row.coordinate_type == COORDINATE_TYPE::LOCAL) {
                auto* follow = entity->AddComponent<BoneFollowComponent>();
                follow->BoneInstance = bone;
                // The bone belongs to the owner's skeleton, so the owner's guid is kept beside the
                // pointer to tell whose bone it is.
                follow->FollowEntityGuid = owner->Guid();
            }
        }
    }
    transform->Initialize(position);
    if (row.resource_type == RESOURCE_TYPE::EFFECT)
        SetEffectItem(*entity, speedRatio);
    else
        SetAudioItem(*entity);
    // Sound items, and effect items whose template could not be spawned, have no RenderComponent,
    // hence the test before use.
    if (auto* render = entity->GetComponent<RenderComponent>(); render && row.is_direction == YES_NO_TYPE::NO)
        render->SetIsText(true);
}

void VisualEffectContext::SetEffectItem(Entity& entity, int32_t speedRatio) {
    entity.AddComponent<StateComponent>();
    SetEffectItemState(entity);
    const ItemRow& row = *entity.GetComponent<InfoComponent>()->VisualEffectItemData;
    engine::Transform* spawned =
        GameObjectPoolManager::Instance().SpawnVisualEffectPrefab(row.file_name, engine::Vector3{0, 1000, 0});
    if (!spawned) return; // logged by the pool: the item still runs its states and ends
    engine::SceneObject& object = spawned->Owner();
    auto* controller = object.GetComponent<SkeletonController>();
    auto* render = entity.AddComponent<RenderComponent>();
    render->SetGameInstance(&object);
    render->SetThisTransform(spawned);
    // The controller is null for a template without a skeleton. Such an item still gets its render
    // component, but no SpineComponent.
    render->SetRenderer(controller);
    render->SetRenderEnable(true);
    if (controller) {
        entity.AddComponent<SpineComponent>()->SetSkeleton(controller);
        // Turns the ratio into a factor, 15000 into 1.5. It reaches skeleton animations only; for
        // a template without a controller the speed ratio has shortened or stretched just the
        // delay.
        if (speedRatio != 10000) controller->SetAnimationSpeed(static_cast<float>(speedRatio) * 0.0001f);
    }
}

void VisualEffectContext::SetEffectItemState(Entity& entity) {
    auto* states = entity.GetComponent<StateComponent>();
    // MAX gives the number of slots, and the states below go in by their enum value, so a new
    // state type must stand before MAX.
    states->SetStateCount(static_cast<int32_t>(VISUAL_EFFECT_STATE_TYPE::MAX));
    states->SetState<VisualEffectIdleState>(static_cast<int32_t>(VISUAL_EFFECT_STATE_TYPE::IDLE));
    // The BEGIN slot holds a flight like a projectile's; no effect item's transition enters it.
    states->SetState<ProjectileMoveState>(static_cast<int32_t>(VISUAL_EFFECT_STATE_TYPE::BEGIN));
    states->SetState<VisualEffectEndState>(static_cast<int32_t>(VISUAL_EFFECT_STATE_TYPE::END));
    states->NextState = static_cast<int32_t>(VISUAL_EFFECT_STATE_TYPE::IDLE);
}

// Differs from an effect item's set only in the idle state, chosen by the play type. No speed is
// passed in: a faster group starts its sounds sooner but does not play them faster. No object is
// spawned, so there is none to hand back at destruction.
void VisualEffectContext::SetAudioItem(Entity& entity) {
    auto* states = entity.AddComponent<StateComponent>();
    const ItemRow& row = *entity.GetComponent<InfoComponent>()->VisualEffectItemData;
    states->SetStateCount(static_cast<int32_t>(VISUAL_EFFECT_STATE_TYPE::MAX));
    if (row.play_type == PLAY_TYPE::LOOP)
        states->SetState<VisualAudioLoopIdleState>(static_cast<int32_t>(VISUAL_EFFECT_STATE_TYPE::IDLE));
    else
        states->SetState<VisualAudioClampIdleState>(static_cast<int32_t>(VISUAL_EFFECT_STATE_TYPE::IDLE));
    // The BEGIN slot holds a flight like a projectile's; no effect item's transition enters it.
    states->SetState<ProjectileMoveState>(static_cast<int32_t>(VISUAL_EFFECT_STATE_TYPE::BEGIN));
    states->SetState<VisualEffectEndState>(static_cast<int32_t>(VISUAL_EFFECT_STATE_TYPE::END));
    states->NextState = static_cast<int32_t>(VISUAL_EFFECT_STATE_TYPE::IDLE);
}

// Only the guid travels with the action, and DestroyForcedVisualEffect looks it up again when the
// ticks are over, so an item that went another way in the meantime is not touched through a stale
// pointer.
void VisualEffectContext::DestroyVisualEffect(Entity& entity, int32_t ticks) {
    const uint32_t guid = entity.Guid();
    DelayActionManager::Instance().AddDelayAction(DelayActionKey::Of(this, guid ^ (kDestroyAction << 30)),
                                                  [this, guid] { DestroyForcedVisualEffect(guid); }, ticks,
                                                  entity.Handle());
}

void VisualEffectContext::DestroyForcedVisualEffect(uint32_t guid) {
    Entities& entities = Contexts().GetEntities();
    Entity* entity = entities.FindEntity(guid);
    // Taken off the list before the test for a missing entity: Clear loops until the list is empty
    // and would never end if a guid without an entity stayed in it. Groups are not in the list, so
    // for them nothing is erased.
    if (const size_t listed = FindGuid(_effects, guid, _lastErased); listed < _effects.size()) {
        _effects.erase(_effects.begin() + static_cast<std::ptrdiff_t>(listed));
        _lastErased = listed;
    }
    if (!entity) return;
    // Stands for no group and is replaced only when the entity is an item.
    uint32_t groupGuid = 0xFFFFFFFFu;
    if (auto* info = entity->GetComponent<InfoComponent>()) {
        // A copy, because each child's own call removes its guid from this very list while the
        // loop runs.
        const std::vector<uint32_t> children = info->ChildGuids;
        for (uint32_t child : children)
            if (entities.FindEntity(child)) DestroyForcedVisualEffect(child);
        // Read before DestroyEntity, as the info component belongs to the entity about to go.
        if (info->VisualEffectType == VISUAL_EFFECT_TYPE::ITEM) groupGuid = info->ParentGuid;
    }
    // The object is handed back while the entity still exists, since its render component is the
    // only link to it used here.
    if (auto* render = entity->GetComponent<RenderComponent>())
        if (engine::Transform* object = render->ThisTransform.Get())
            GameObjectPoolManager::Instance().DespawnVisualEffectPrefab(object);
    DestroyEntity(guid);
    // A group whose last item went goes too, so groups do not pile up in a world that runs for hours.
    if (Entity* group = entities.FindEntity(groupGuid)) {
        auto* groupInfo = group->GetComponent<InfoComponent>();
        if (groupInfo && groupInfo->VisualEffectType == VISUAL_EFFECT_TYPE::DIRECTION) {
            groupInfo->RemoveChildGuid(guid);
            // With items 11 and 12 in a group, destroying 11 leaves 12 listed and the group stays;
            // destroying 12 empties the list and the group goes. It has no object to return and no
            // place in the effect list, so DestroyEntity is enough.
            if (groupInfo->ChildGuids.empty()) DestroyEntity(groupGuid);
        }
    }
}

int32_t VisualEffectContext::GroupLifeTicks(int32_t groupIdx) {
    for (const auto& [idx, life] : _groupLives)
        if (idx == groupIdx) return life;
    TableManager& tables = TableManager::Instance();
    const GroupRow* group = tables.VisualEffectGroupTableData()->TryFindData(groupIdx);
    // A missing row is not remembered, so it is looked up again at the next call.
    if (!group) return 0;
    // Without the pool manager, effect items are measured by their row's duration. The value
    // worked out first is kept until Clear, so the pools and the SoundManager should exist before
    // the first call.
    GameObjectPoolManager* pools = GameObjectPoolManager::IsNull() ? nullptr : &GameObjectPoolManager::Instance();
    int32_t life = 0;
    for (int32_t itemIdx : group->items) {
        const ItemRow* item = tables.VisualEffectItemTableData()->TryFindData(itemIdx);
        if (!item) continue;
        // Without a skeleton an effect item shows as long as a particle does; a loop plays for its group's duration.
        int32_t play = TickController::SecondRatioToTick(item->duration_ratio > 0 ? item->duration_ratio
                                                                                  : DefaultParticleRatio);
        if (item->resource_type != RESOURCE_TYPE::EFFECT && item->play_type == PLAY_TYPE::LOOP)
            play = TickController::SecondRatioToTick(group->duration_ratio > 0 ? group->duration_ratio
                                                                               : DefaultParticleRatio);
        if (item->resource_type == RESOURCE_TYPE::EFFECT && pools) {
            // A copy is borrowed only to read its animations and goes back below. Without a
            // skeleton controller the duration worked out above stands.
            engine::Transform* copy = pools->SpawnVisualEffectPrefab(item->file_name, engine::Vector3{0, 1000, 0});
            if (copy) {
                if (const auto* controller = copy->Owner().GetComponent<SkeletonController>()) {
                    play = 1; // an animation of no length still ends a tick later
                    // Takes the longest of the named animations, not their sum; names the skeleton
                    // does not know are passed over.
                    for (const std::string& name : item->animation_names)
                        if (const engine::Animation* animation = controller->FindAnimation(name))
                            play = std::max(play, CustomMath::RoundToInt(animation->Duration() *
                                                                         static_cast<float>(TickController::BaseFPS)));
                }
                pools->DespawnVisualEffectPrefab(copy);
            }
        } else if (item->resource_type != RESOURCE_TYPE::EFFECT && item->play_type != PLAY_TYPE::LOOP) {
            engine::AudioClipPtr clip;
            if (!SoundManager::IsNull()) clip = SoundManager::Instance().FindEffectSound(item->file_name);
            // A sound that cannot be found counts as 0 ticks, so the item still adds its delay and
            // its end ticks.
            play = clip ? TickController::SecondToTick(clip->Length()) : 0;
        }
        // A delay of 6 ticks and a play of 20 make 6 + 20 + 4 = 30. A second item with no delay
        // and a play of 12 makes 16, so the group lives 30 ticks.
        life = std::max(life, TickController::SecondRatioToTick(item->delay_ratio) + play + kItemEndTicks);
    }
    _groupLives.emplace_back(groupIdx, life);
    return life;
}

void VisualEffectContext::WarmCopies(const std::string& file, std::span<const std::string> animations) {
    if (GameObjectPoolManager::IsNull()) return;
    GameObjectPoolManager& pools = GameObjectPoolManager::Instance();
    // Only a TemplateDynamicPool can tell how many copies of a file are waiting; with no such pool
    // there is nothing to warm.
    const auto* pool = dynamic_cast<const TemplateDynamicPool*>(pools.Pool(GameObjectPoolIds::VisualEffect));
    if (!pool) return;
    // Every waiting copy out at once (which also sizes the scene's list of live objects for them all), each
    // played as an item plays it, then all taken back in the order they came out, so they wait as before.
    std::vector<engine::Transform*> out;
    out.reserve(pool->WaitingCount(file));
    while (out.size() < out.capacity())
        if (engine::Transform* copy = pools.SpawnVisualEffectPrefab(file, engine::Vector3{0, 1000, 0}))
            out.push_back(copy);
        else
            break;
    for (engine::Transform* copy : out) {
        auto* controller = copy->Owner().GetComponent<SkeletonController>();
        if (!controller) continue;
        controller->Initialize();
        for (const std::string& name : animations) {
            controller->PlayAnimation(name, false, 0);
            controller->OnFrameMove(1.0f / static_cast<float>(TickController::BaseFPS), true);
            controller->UpdateMesh();
        }
        controller->Clear();
    }
    for (engine::Transform* copy : out) pools.DespawnVisualEffectPrefab(copy);
}

void VisualEffectContext::ReserveGroups(std::span<const GroupsOnShow> onShow) {
    TableManager& tables = TableManager::Instance();
    // One entry per template file, so a file shared by several items or groups is reserved once
    // with the summed count: two items using it in a group shown 3 times make 6 copies. The
    // animation names are gathered without duplicates.
    struct Copies {
        std::string file;
        size_t count = 0;
        std::vector<std::string> animations;
    };
    std::vector<Copies> copies;
    size_t groups = 0, items = 0, skeletons = 0, follows = 0, sounds = 0, loops = 0;
    for (const GroupsOnShow& shown : onShow) {
        const GroupRow* group = tables.VisualEffectGroupTableData()->TryFindData(shown.groupIdx);
        // A row listed twice in onShow simply adds up.
        if (!group || shown.count == 0) continue;
        groups += shown.count;
        for (int32_t itemIdx : group->items) {
            const ItemRow* item = tables.VisualEffectItemTableData()->TryFindData(itemIdx);
            if (!item) continue;
            items += shown.count;
            if (item->resource_type != RESOURCE_TYPE::EFFECT) {
                (item->play_type == PLAY_TYPE::LOOP ? loops : sounds) += shown.count;
                continue;
            }
            // Counts every effect item, including those whose template turns out to have no
            // skeleton, because templates are not opened here. The spine reservation is therefore
            // an upper bound.
            skeletons += shown.count;
            // Also an upper bound, since PlaceItem adds the follow component only when the bone is
            // found.
            if (item->coordinate_type == COORDINATE_TYPE::LOCAL && !item->socket_to_attach.empty())
                follows += shown.count;
            // Comes after the counting above: an item without a file needs no copy, but still gets
            // its idle state.
            if (item->file_name.empty()) continue;
            auto same = std::find_if(copies.begin(), copies.end(),
                                     [&](const Copies& c) { return c.file == item->file_name; });
            // The insertion may move the whole vector, so the iterator it returns replaces the old
            // one.
            if (same == copies.end()) same = copies.insert(copies.end(), Copies{item->file_name, 0, {}});
            same->count += shown.count;
            for (const std::string& name : item->animation_names)
                if (std::find(same->animations.begin(), same->animations.end(), name) == same->animations.end())
                    same->animations.push_back(name);
        }
    }
    if (items == 0) return;
    if (!GameObjectPoolManager::IsNull())
        for (const Copies& c : copies) {
            // Must come before WarmCopies, which plays only copies already waiting in the pool.
            GameObjectPoolManager::Instance().ReserveGameObject(GameObjectPoolIds::VisualEffect, c.file, c.count);
            WarmCopies(c.file, c.animations);
        }
    WorldPool& pool = Contexts().Pool();
    // Groups and items both have an entity and an info component, the rest belongs to items alone.
    // A group of 3 items shown twice gives 6 items and 2 groups, so 8 entities but 6 transforms.
    pool.Reserve<Entity>(items + groups);
    pool.Reserve<InfoComponent>(items + groups);
    pool.Reserve<TransformComponent>(items);
    pool.Reserve<StateComponent>(items);
    // One for every item, sounds included, as both state sets fill their BEGIN slot with it even
    // though it is not entered.
    pool.Reserve<ProjectileMoveState>(items);
    pool.Reserve<VisualEffectEndState>(items);
    pool.Reserve<VisualEffectIdleState>(skeletons);
    pool.Reserve<RenderComponent>(skeletons);
    pool.Reserve<SpineComponent>(skeletons);
    if (follows > 0) pool.Reserve<BoneFollowComponent>(follows);
    pool.Reserve<VisualAudioClampIdleState>(sounds);
    pool.Reserve<VisualAudioLoopIdleState>(loops);
    _effects.reserve(items);
}

// Groups are not destroyed directly here; each goes when its last listed item does.
void VisualEffectContext::Clear() {
    while (!_effects.empty()) DestroyForcedVisualEffect(_effects.back());
    _groupLives.clear();
    // Comes last because the loop above still has to find each item and its render component to
    // return its object to the pool.
    BaseContext::Clear();
}
