// StageIdleRewardSystem: the drop, pick-up and flight of the idle field's reward icons.
#include "world/stage/StageIdleRewardSystem.h"

#include <algorithm>
#include <string>

#include "core/audio/SoundManager.h"
#include "core/coroutine/CoroutineManager.h"
#include "engine/anim/Tween.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "world/actors/PlayerContext.h"
#include "world/ecs/EcsContexts.h"
#include "world/ecs/Entities.h"
#include "world/ecs/Entity.h"
#include "world/ecs/GameEventManager.h"
#include "world/entity/InfoComponent.h"
#include "world/events/BattleEvents.h"
#include "world/math/RandomSource.h"
#include "world/stage/StageIdleRewardView.h"
#include "world/view/RenderComponent.h"

namespace {

constexpr float kIconScale = 0.01f;
constexpr float kDriftX = 5.0f;
constexpr float kDriftSeconds = 1.0f;
constexpr float kBounceY = 3.0f;
// Used twice, for the rise and for the fall, so the bounce takes as long as the sideways drift.
constexpr float kBounceSeconds = 0.5f;
// Longer than the whole drop movement of 1 second, so an icon is at rest before it can be
// collected and no drop tween competes with the flight.
constexpr float kSettleSeconds = 2.0f;
constexpr float kFlightSeconds = 0.5f;
constexpr float kBurstSeconds = 0.5f;
constexpr int32_t kBurstAnimations = 3;

bool IsShownInScene(const engine::Ref<engine::Transform>& instance) {
    return instance && instance->Owner().ActiveInHierarchy();
}

/// Moves one axis of the instance's world position (0 x, 1 y) while the instance lives.
engine::TweenHandle TweenAxis(engine::Transform& instance, int axis, float end, float seconds) {
    // The callbacks hold this reference instead of the bare pointer, so a tween that outlives its
    // icon reads 0 and writes nothing.
    engine::Ref<engine::Transform> ref(&instance);
    return engine::Tweens::To(
        [ref, axis] {
            const engine::Transform* t = ref.Get();
            return t ? (axis == 0 ? t->Position().x : t->Position().y) : 0.0f;
        },
        [ref, axis](float value) {
            engine::Transform* t = ref.Get();
            if (!t) return;
            // The position is read afresh and only one axis replaced, which lets an x tween and a
            // y tween run on the same icon together.
            engine::Vector3 p = t->Position();
            (axis == 0 ? p.x : p.y) = value;
            t->SetPosition(p);
        },
        end, seconds, &instance);
}

int32_t RandomRange(WorldServices* services, int32_t maxExclusive) {
    IRandomSource* random = services ? services->FindRandom() : nullptr;
    // Without a random source the answer is 0, so the first choice is taken.
    return random ? random->Range(0, maxExclusive) : 0;
}

} // namespace

void StageIdleRewardSystem::Initialize(EcsContexts& contexts) {
    ReactiveSystem::Initialize(contexts);
    // The view is picked up once per Initialize; one installed later is not noticed until the
    // next.
    _shared->view = StageIdleRewardView::Installed();
    _shared->services = &contexts.Services();
    GameEventManager::Instance().AddObserver<ActorDeathEvent, &StageIdleRewardSystem::OnDeathMonster>(this);
}

void StageIdleRewardSystem::Clear() {
    ReactiveSystem::Clear();
    // At shut-down the event manager may already be gone.
    if (!GameEventManager::IsNull())
        GameEventManager::Instance().RemoveObserver<ActorDeathEvent, &StageIdleRewardSystem::OnDeathMonster>(this);
    // The tasks still running hold this list: emptying it tells them their icon is gone.
    for (const auto& reward : _shared->rewards)
        if (engine::Transform* icon = reward->Instance.Get(); icon && _shared->view) _shared->view->Despawn(*icon);
    _shared->rewards.clear();
    // Running tasks can still hold the shared block, so the pointer to the world's services must
    // not stay in it.
    _shared->services = nullptr;
}

void StageIdleRewardSystem::OnDeathMonster(ActorDeathEvent& ev) {
    if (!IsInitialized()) return;
    // The entity has to be findable while the event is handled, since both its type and its
    // position come from it.
    Entity* entity = GetContexts().GetEntities().FindEntity(ev.Guid);
    const auto* info = entity ? entity->GetComponent<InfoComponent>() : nullptr;
    if (!info || info->EntityType != ENTITY_TYPE::ACTOR_MONSTER) return;
    // Drawn before the view is tested, so the world's random source is used the same way whether
    // or not icons are shown.
    const int32_t kind = RandomRange(_shared->services, static_cast<int32_t>(RewardInstanceNames.size()));
    StageIdleRewardView* view = _shared->view.get();
    engine::Transform* icon = view ? view->Spawn(RewardInstanceNames[static_cast<size_t>(kind)]) : nullptr;
    if (!icon) return;
    if (engine::Transform* canvas = view->HudCanvas()) icon->Owner().SetParent(&canvas->Owner(), true);
    // Set after the parent, because a local scale is relative to it.
    icon->SetLocalScale({kIconScale, kIconScale, kIconScale});
    const auto* render = entity->GetComponent<RenderComponent>();
    if (const engine::Transform* at = render ? render->ThisTransform.Get() : nullptr) icon->SetPosition(at->Position());
    auto reward = std::make_shared<RewardObject>(icon);
    // The list takes its copy first; the next line moves the pointer away into the task.
    _shared->rewards.push_back(reward);
    CoroutineManager::Instance().StartRoutine(DropReward(std::move(reward)));
}

void StageIdleRewardSystem::ExecuteOnce() {
    ReactiveSystem::ExecuteOnce();
    if (_shared->rewards.empty()) return;
    const Entity* client = GetContexts().Player().GetClient();
    const auto* render = client ? client->GetComponent<RenderComponent>() : nullptr;
    const engine::Transform* at = render ? render->ThisTransform.Get() : nullptr;
    if (!at) return;
    const float clientX = at->Position().x;
    // A drain that finishes at once may shorten the list: walk a copy.
    const std::vector<std::shared_ptr<RewardObject>> rewards = _shared->rewards;
    for (const auto& reward : rewards) {
        // DROP icons are still settling and DRAIN icons are already flying; without this test a
        // flight would start again on every tick.
        if (reward->StateType != RewardObject::STATE_TYPE::IDLE) continue;
        const engine::Transform* icon = reward->Instance.Get();
        if (icon && clientX > icon->Position().x) CoroutineManager::Instance().StartRoutine(DrainReward(_shared, reward));
    }
}

engine::Routine StageIdleRewardSystem::DropReward(std::shared_ptr<RewardObject> reward) {
    if (engine::Transform* icon = reward->Instance.Get()) {
        const engine::Vector3 from = icon->Position();
        TweenAxis(*icon, 0, from.x + kDriftX, kDriftSeconds);
        TweenAxis(*icon, 1, from.y + kBounceY, kBounceSeconds);
        // The delay makes the fall begin when the rise ends; otherwise both would drive y at once.
        // An icon at (10, 2) goes up to y 5, back to 2, and ends at x 15.
        TweenAxis(*icon, 1, from.y, kBounceSeconds).SetDelay(kBounceSeconds);
    }
    co_await CoroutineManager::Waitforseconds(kSettleSeconds);
    // An icon returned to the pool during the wait never becomes IDLE, so no flight starts for it.
    if (IsShownInScene(reward->Instance)) reward->StateType = RewardObject::STATE_TYPE::IDLE;
}

engine::Routine StageIdleRewardSystem::DrainReward(std::shared_ptr<Shared> shared,
                                                   std::shared_ptr<RewardObject> reward) {
    SoundManager::Instance().PlayEffectOrCheck(DrainSound, false, false, 1.0f);
    // Marked before the first wait, so later ticks pass over this icon.
    reward->StateType = RewardObject::STATE_TYPE::DRAIN;
    // The task's own share keeps the view alive across the waits below.
    const std::shared_ptr<StageIdleRewardView> view = shared->view;
    if (!view || !view->IsShown()) co_return;
    // The target is where the box shows now; moving the camera during the flight does not move it.
    if (engine::Transform* icon = reward->Instance.Get()) {
        const engine::Vector3 target = view->IdleBoxWorldPoint();
        TweenAxis(*icon, 0, target.x, kFlightSeconds);
        TweenAxis(*icon, 1, target.y, kFlightSeconds);
    }
    // The same length as the flight tweens, so the icon has reached the box when the task resumes.
    co_await CoroutineManager::Waitforseconds(kFlightSeconds);
    // Gone from the list means the world cleared it (and returned the icon): a pooled copy may be in use again.
    auto it = std::find(shared->rewards.begin(), shared->rewards.end(), reward);
    if (it == shared->rewards.end() || !IsShownInScene(reward->Instance)) co_return;
    view->Despawn(*reward->Instance.Get());
    // The position was looked up after the wait, and no other wait comes in between, so other
    // tasks cannot have shifted the list.
    shared->rewards.erase(it);
    engine::Transform* burst = view->Spawn(BurstName);
    if (!burst) co_return;
    // Parented without keeping its world place, then set to local zero, so the burst plays at the
    // box's origin.
    if (engine::Transform* box = view->IdleBox()) burst->Owner().SetParent(&box->Owner(), false);
    burst->SetLocalPosition({0.0f, 0.0f, 0.0f});
    // Picks one of idle0, idle1 and idle2.
    view->PlayBurst(*burst, "idle" + std::to_string(RandomRange(shared->services, kBurstAnimations)));
    // The burst may be destroyed during the wait, so it is held by a reference that can be tested
    // afterwards.
    const engine::Ref<engine::Transform> burstRef(burst);
    co_await CoroutineManager::Waitforseconds(kBurstSeconds);
    if (engine::Transform* b = burstRef.Get()) view->Despawn(*b);
}
