// HitSystem: the shake and tint tables, the damage sound and the hurt face.
#include "world/battle/HitSystem.h"

#include <iterator>
#include <limits>
#include <string>

#include "core/audio/SoundManager.h"
#include "core/util/EnumNames.h"
#include "data/tables/ActorTables.h"
#include "data/tables/TableManager.h"
#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonData.h"
#include "world/battle/HitComponent.h"
#include "world/ecs/DelayActionManager.h"
#include "world/ecs/Entity.h"
#include "world/entity/ClientComponent.h"
#include "world/entity/InfoComponent.h"
#include "world/entity/TransformComponent.h"
#include "world/math/GameRandomManager.h"
#include "world/view/SkeletonController.h"
#include "world/view/SpineComponent.h"

namespace {

// Plays a hit reaction from the moment its component is added until it is removed. Joining the
// system plays the actor's damage sound and, for an entity with a client component, swaps the
// face; leaving undoes the tint and the face. In between, each tick picks a tint from the table by
// kind of hit and tick, and a shake offset by tick alone. Once the offsets run out, removal of the
// component is queued, which leads back to the clean-up.
constexpr uint32_t kRemoveHitAction = 1;
constexpr int32_t kForever = std::numeric_limits<int32_t>::max();

struct Rgba {
    uint8_t r, g, b, a;
    // Maps a byte of 0 to 255 onto 0 to 1, so 126 becomes about 0.494.
    engine::Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
};

// The flash of each kind of hit by reaction tick (both ends included).
struct TintStep {
    DAMAGE_TYPE type;
    int32_t from;
    int32_t to;
    Rgba color;
    Rgba black;
};
// Within a kind the ranges follow on without gap or overlap, and the last one is open-ended, so a
// tick from 0 up finds exactly one row. A kind without rows, such as MAX, gets no tint. Keep this
// when adding rows, as the index also serves as the identity of the applied step.
constexpr TintStep kTints[] = {
    {DAMAGE_TYPE::NORMAL, 0, 5, {255, 255, 255, 255}, {126, 126, 126, 255}},
    {DAMAGE_TYPE::NORMAL, 6, kForever, {255, 198, 198, 255}, {255, 0, 0, 255}},
    {DAMAGE_TYPE::CRITICAL, 0, 3, {140, 0, 0, 255}, {0, 0, 0, 255}},
    {DAMAGE_TYPE::CRITICAL, 4, 7, {255, 255, 255, 255}, {255, 255, 255, 255}},
    {DAMAGE_TYPE::CRITICAL, 8, 11, {255, 0, 0, 255}, {255, 0, 0, 255}},
    {DAMAGE_TYPE::CRITICAL, 12, kForever, {106, 106, 106, 255}, {0, 0, 0, 255}},
    {DAMAGE_TYPE::GUARD, 0, 4, {255, 255, 255, 255}, {126, 126, 126, 255}},
    {DAMAGE_TYPE::GUARD, 5, kForever, {255, 255, 255, 255}, {255, 255, 255, 255}},
};

// The index of the step in kTints, or -1.
int32_t FindTint(DAMAGE_TYPE type, int32_t tick) {
    // The first match wins: CRITICAL at tick 5 skips the 0 to 3 row and returns index 3, the 4 to
    // 7 row.
    for (size_t i = 0; i < std::size(kTints); ++i) {
        const TintStep& step = kTints[i];
        if (step.type == type && tick >= step.from && tick <= step.to) return static_cast<int32_t>(i);
    }
    return -1;
}

// Null without a spine component, so callers check the result before use.
SkeletonController* ControllerOf(const Entity& entity) {
    const auto* spine = entity.GetComponent<SpineComponent>();
    return spine ? spine->Skeleton() : nullptr;
}

// An empty text counts as blank too, since the search then finds nothing.
bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

} // namespace

void HitSystem::Initialize(EcsContexts& contexts) {
    ReactiveSystem::Initialize(contexts);
    // The shake, in the transform's render offset; it settles at the last entry.
    _damageOffset = {{{-0.2542f, -0.15252f, 0},
                      {0.10788f, 0.1054f, 0},
                      {0.12786f, -0.10326f, 0},
                      {-0.2118f, 0.15834f, 0},
                      {-0.01446f, -0.08492f, 0},
                      {0.06342f, 0.05164f, 0},
                      {-0.07214f, -0.05692f, 0},
                      {0.01556f, -0.02248f, 0},
                      {-0.03822f, 0.03262f, 0},
                      {0.02384f, -0.00684f, 0},
                      {0, 0, 0}}};
}

void HitSystem::Execute(const std::vector<Entity*>& entities) {
    for (size_t i = 0; i < entities.size(); ++i) UpdateHitAnimation(*entities[i]);
}

void HitSystem::OnAddEntity(Entity& entity) {
    ReactiveSystem::OnAddEntity(entity);
    if (const auto* info = entity.GetComponent<InfoComponent>()) {
        const ActorTable_ActorData* actor = TableManager::Instance().ActorTableData()->TryFindData(info->TableId);
        if (actor && !IsBlank(actor->damage_audio)) {
            // The draw is scaled by 0.01 for the last argument: 37 is passed as 0.37.
            const int32_t r = GameRandomManager::Instance().GetRandom(0, 100);
            SoundManager::Instance().PlayEffectOrCheck(actor->damage_audio, false, false, r * 0.01f);
        }
    }
    if (entity.HasComponent<ClientComponent>()) ChangeFaceSlot(entity, COSTUME_SLOT_TYPE::face1, "face_hit");
}

void HitSystem::OnRemoveEntity(Entity& entity) {
    if (SkeletonController* controller = ControllerOf(entity)) {
        // The component starts its next reaction with step -1, so the first tint is put on again
        // after this reset.
        controller->SetColorTint(engine::Color::White());
        controller->SetBlackTint(engine::Color::Black());
    }
    if (entity.HasComponent<ClientComponent>()) ChangeFaceSlot(entity, COSTUME_SLOT_TYPE::face1, "face1");
    ReactiveSystem::OnRemoveEntity(entity);
}

void HitSystem::UpdateHitAnimation(Entity& entity) {
    auto* hit = entity.GetComponent<HitComponent>();
    if (!hit) return;
    // Tint and shake both use the tick as it was before the advance at the end, so a new hit
    // starts with row and offset 0.
    const int32_t t = hit->DeltaTick;
    SkeletonController* controller = ControllerOf(entity);
    if (controller)
        if (const int32_t step = FindTint(hit->DamageType, t);
            step >= 0 && (step != hit->AppliedTintStep || controller != hit->TintedController)) {
            // Only this system tints, so a step already put on this controller is still there.
            const TintStep& tint = kTints[static_cast<size_t>(step)];
            controller->SetColorTint(tint.color.ToColor());
            controller->SetBlackTint(tint.black.ToColor());
            // Step and controller are remembered together: a change of either tints again. If a
            // NORMAL hit turns CRITICAL at tick 6, the step goes from 0 to 3 and the colours
            // change at once.
            hit->AppliedTintStep = step;
            hit->TintedController = controller;
        }
    // Ticks 0 to 10 index the eleven offsets. The last one is zero, so the actor is back in place
    // before tick 11 asks for the removal.
    if (t < ShakeTickCount) {
        if (auto* transform = entity.GetComponent<TransformComponent>())
            transform->SetRenderOffset(_damageOffset[static_cast<size_t>(t)]);
    } else {
        // The action runs a tick later, so it holds a handle and looks the entity up again instead
        // of keeping a reference.
        const EntityHandle self(&entity);
        DelayActionManager::Instance().AddDelayAction(
            DelayActionKey::Of(hit, kRemoveHitAction),
            [self] {
                if (Entity* e = self.Get()) e->RemoveComponent<HitComponent>();
            },
            1, self);
    }
    if (controller) controller->ApplyTint();
    hit->DeltaTick = t + 1;
}

void HitSystem::ChangeFaceSlot(Entity& entity, COSTUME_SLOT_TYPE costumeSlotType, std::string_view attachmentName) {
    SkeletonController* controller = ControllerOf(entity);
    if (!controller || !controller->GetSkeletonData()) return;
    // Kept on the shared data as the costume model expects: every skeleton of this data shows the face.
    engine::SlotData* slot = controller->GetSkeletonData()->FindSlot(EnumToName(costumeSlotType));
    if (!slot) return;
    // Done before the skeleton check, so the shared data changes even when there is no skeleton to
    // pose yet.
    slot->attachmentName.assign(attachmentName);
    engine::Skeleton* skeleton = controller->Skeleton();
    if (!skeleton) return;
    // The new name reaches the slots only through the setup pose. That also resets what the
    // animation had set on them, hence the animation state is applied again right after.
    skeleton->SetSlotsToSetupPose();
    if (engine::AnimationState* state = controller->AnimationState()) state->Apply(*skeleton);
}
