// TownMoveSystem: the walking step, the move buttons, the walk to an NPC with its window, and pushed moves.
#include "world/town/TownMoveSystem.h"

#include <algorithm>
#include <exception>

#include "core/singleton/SingletonRoot.h"
#include "data/enums/ResultCode.h"
#include "engine/base/Log.h"
#include "net/requests/NetRoomWorldRequests.h"
#include "world/actors/TownMoveComponent.h"
#include "world/battle/VisualEffectContext.h"
#include "world/ecs/ActorStateType.h"
#include "world/ecs/DelayActionManager.h"
#include "world/ecs/EcsContexts.h"
#include "world/ecs/Entities.h"
#include "world/ecs/Entity.h"
#include "world/ecs/GameEventManager.h"
#include "world/ecs/StateComponent.h"
#include "world/ecs/Systems.h"
#include "world/entity/ClientComponent.h"
#include "world/entity/TransformComponent.h"
#include "world/events/TownEvents.h"
#include "world/events/UiWorldEvents.h"
#include "world/town/NpcContext.h"
#include "world/town/TownSystem.h"

namespace {

// Walks town characters along the street and reacts to move buttons, requests to walk to an NPC
// and moves of other players. The event handlers set direction, speed and target in the
// TownMoveComponent; Execute then takes the steps through UpdateMove, which also ends a walk at
// its target. Reaching an NPC schedules a delayed action, keyed by this system and the constant
// below, that opens the NPC's window. _isWaitWindow marks a window still to come, and a move
// button cancels it.
constexpr uint32_t kWindowAction = 1;

void ChangeState(Entity& entity, ACTOR_STATE_TYPE state, bool interrupt) {
    if (auto* states = entity.GetComponent<StateComponent>()) StateExtensions::ChangeState(*states, state, interrupt);
}

} // namespace

void TownMoveSystem::Initialize(EcsContexts& contexts) {
    ReactiveSystem::Initialize(contexts);
    _isWaitWindow = false;
    GameEventManager& events = GameEventManager::Instance();
    // Each observer added here needs its removal in Clear, or events would still reach this system
    // after it was cleared.
    events.AddObserver<MoveActionEvent, &TownMoveSystem::OnActorMoveContolEvent>(this);
    events.AddObserver<TownPlayerMoveToNpcEvent, &TownMoveSystem::OnMoveToTargetNpc>(this);
    events.AddObserver<TownPlayerMoveEvent, &TownMoveSystem::OnAnotherPlayerMoveEvent>(this);
}

void TownMoveSystem::Clear() {
    ReactiveSystem::Clear();
    if (!GameEventManager::IsNull()) {
        GameEventManager& events = GameEventManager::Instance();
        events.RemoveObserver<MoveActionEvent, &TownMoveSystem::OnActorMoveContolEvent>(this);
        events.RemoveObserver<TownPlayerMoveToNpcEvent, &TownMoveSystem::OnMoveToTargetNpc>(this);
        events.RemoveObserver<TownPlayerMoveEvent, &TownMoveSystem::OnAnotherPlayerMoveEvent>(this);
    }
    // The scheduled lambda holds `this`, so it must not stay queued once the system is cleared.
    if (!DelayActionManager::IsNull()) DelayActionManager::Instance().RemoveDelayAction(DelayActionKey::Of(this, kWindowAction));
}

void TownMoveSystem::OnAddEntity(Entity& entity) {
    ReactiveSystem::OnAddEntity(entity);
    if (entity.GetComponent<ClientComponent>()) _clientEntity = entity.Guid();
}

void TownMoveSystem::OnRemoveEntity(Entity& entity) {
    ReactiveSystem::OnRemoveEntity(entity);
    // Forgets the client so that ClientEntity stops looking up an entity that has left the system.
    if (entity.Guid() == _clientEntity) _clientEntity = 0xFFFFFFFFu;
}

Entity* TownMoveSystem::ClientEntity() const {
    return IsInitialized() ? GetContexts().GetEntities().FindEntity(_clientEntity) : nullptr;
}

void TownMoveSystem::Execute(const std::vector<Entity*>& entities) {
    for (size_t i = 0; i < entities.size(); ++i) UpdateMove(*entities[i]);
}

void TownMoveSystem::UpdateMove(Entity& entity) {
    auto* move = entity.GetComponent<TownMoveComponent>();
    auto* transform = entity.GetComponent<TransformComponent>();
    // A speed of 0 means standing still; stopping a walk is done by setting it to 0.
    if (!move || !transform || move->SpeedRatio <= 0) return;
    if (transform->Direction() != move->Direction) transform->SetDirection(move->Direction);
    // Speed is in 1/10000 of a unit per step, and the fraction is carried over so slow speeds lose
    // nothing. At 25000 to the right, the first step gives s = 25000, moving 2 and carrying 5000;
    // the next gives 30000, moving 3 and carrying 0. To the left both parts are negative, as
    // division truncates toward zero.
    const int32_t s = move->MoveDeltaRatio + (move->Direction == DIRECTION_TYPE::RIGHT ? move->SpeedRatio : -move->SpeedRatio);
    move->MoveDeltaRatio = s % 10000;
    int32_t x = transform->Position().x + s / 10000;
    int32_t y = transform->Position().y;
    if (move->TargetPosition != TownMoveComponent::NoTarget) {
        // The test is strict, so landing exactly on the target is not yet arrival. With target 100
        // and 3 units a step, 97 goes to 100 and walks on; the next step reaches 103, counts as
        // passed and is set back to 100.
        const bool passed = move->Direction == DIRECTION_TYPE::RIGHT ? move->TargetPosition < x : move->TargetPosition > x;
        if (passed) {
            move->SpeedRatio = 0;
            x = move->TargetPosition;
            ChangeState(entity, ACTOR_STATE_TYPE::IDLE, true);
            // GUEST stands for "no NPC" as a target, so a walk without one ends with no window.
            if (move->TargetNpc != NPC_CATEGORY_TYPE::GUEST)
                DelayActionManager::Instance().AddDelayAction(DelayActionKey::Of(this, kWindowAction),
                                                              [this] { OpenNpcWindow(); }, WindowDelayTicks,
                                                              entity.Handle());
            // Only the position is dropped. TargetNpc stays set, which is how OnMoveToTargetNpc
            // recognises a repeated request for the same NPC.
            move->TargetPosition = TownMoveComponent::NoTarget;
            y = 0;
        }
    }
    // At either end of the street the position is held, but speed and state are left as they are.
    transform->SetPosition({std::clamp(x, StreetLeft, StreetRight), y});
}

// Reads the target when the delay is over, not when it was scheduled. If the client is gone by
// then, the event still goes out, with GUEST.
void TownMoveSystem::OpenNpcWindow() {
    Entity* client = ClientEntity();
    const auto* move = client ? client->GetComponent<TownMoveComponent>() : nullptr;
    const NPC_CATEGORY_TYPE target = move ? move->TargetNpc : NPC_CATEGORY_TYPE::GUEST;
    GameEventManager::Instance().GetGameEvent<UiOpenNpcWindowEvent>().SetTargetNpc(target).Notify();
    _isWaitWindow = false;
}

void TownMoveSystem::OnActorMoveContolEvent(MoveActionEvent& ev) {
    Entity* client = ClientEntity();
    auto* move = client ? client->GetComponent<TownMoveComponent>() : nullptr;
    if (!move) return;
    // A button ends any walk to an NPC where the character stands: no target left to snap back to, and no window
    // opening later for a walk the player took back.
    move->TargetNpc = NPC_CATEGORY_TYPE::GUEST;
    move->TargetPosition = TownMoveComponent::NoTarget;
    DelayActionManager::Instance().RemoveDelayAction(DelayActionKey::Of(this, kWindowAction));
    _isWaitWindow = false;
    if (ev.IsPress) {
        move->Direction = ev.Direction;
        move->SpeedRatio = _moveSpeedRatio;
        ChangeState(*client, ACTOR_STATE_TYPE::MOVE, false);
        return;
    }
    // Only releasing the button of the current direction stops the character. Press right, press
    // left, release right: the direction is LEFT by then, so it keeps walking left.
    if (move->Direction == ev.Direction) {
        // Takes one last step, which has to come before the speed is zeroed because UpdateMove
        // does nothing at speed 0.
        UpdateMove(*client);
        move->SpeedRatio = 0;
        ChangeState(*client, ACTOR_STATE_TYPE::IDLE, true);
    }
    // Only a release reports a position; a press has returned above. Coming after the last step,
    // it sends the x where the character really stopped.
    SendMovePlayer(client->GetComponent<TransformComponent>()->Position().x);
}

void TownMoveSystem::OnMoveToTargetNpc(TownPlayerMoveToNpcEvent& ev) {
    Entity* client = ClientEntity();
    auto* move = client ? client->GetComponent<TownMoveComponent>() : nullptr;
    if (!move) return;
    // A category the town has no NPC of is ignored.
    Entity* npc = GetContexts().Npc().FindNpc(ev.TargetNpc);
    const auto* npcTransform = npc ? npc->GetComponent<TransformComponent>() : nullptr;
    if (!npcTransform) return;
    auto* transform = client->GetComponent<TransformComponent>();
    const int32_t x = transform->Position().x;
    const int32_t npcX = npcTransform->Position().x;
    const bool fromRight = npcX - x < 0;
    // The stop lies StopDistance from the NPC on the client's side. For an NPC at 500, a client at
    // 800 walks left to 500 + StopDistance and one at 200 walks right to 500 - StopDistance. A
    // client already nearer than that has its stop behind it, so the first step counts as passed
    // and puts it there.
    const int32_t stop = fromRight ? npcX + StopDistance : npcX - StopDistance;
    const DIRECTION_TYPE direction = fromRight ? DIRECTION_TYPE::LEFT : DIRECTION_TYPE::RIGHT;
    // A repeated request for the same NPC cuts the walk short. At the stop already, the window
    // opens at once unless the delayed one is still due.
    if (move->TargetNpc == ev.TargetNpc) {
        if (x == stop) {
            if (!_isWaitWindow) GameEventManager::Instance().GetGameEvent<UiOpenNpcWindowEvent>().SetTargetNpc(ev.TargetNpc).Notify();
            return;
        }
        // The jump does not open the window itself. While the walk is running its speed stays set,
        // so a following step passes the stop and UpdateMove handles the arrival.
        transform->SetPosition({stop, 0});
        move->TargetPosition = stop;
        move->Direction = direction;
        engine::Log::Guarded("TownMoveSystem arrival effect", [&] {
            GetContexts().VisualEffect().CreateVisualEffectGroup(ArrivalVisualEffectGroup, client->Guid(), 10000);
        });
    } else {
        move->TargetPosition = stop;
        move->Direction = direction;
        move->SpeedRatio = _moveSpeedRatio;
        move->TargetNpc = ev.TargetNpc;
        ChangeState(*client, ACTOR_STATE_TYPE::MOVE, false);
        // The destination is sent as the walk begins, so UpdateMove has nothing to send on
        // arrival.
        SendMovePlayer(stop);
    }
    // Stays true until OpenNpcWindow runs or a move button is used, so asking again during the
    // delay does not open the window twice.
    _isWaitWindow = true;
}

void TownMoveSystem::OnAnotherPlayerMoveEvent(TownPlayerMoveEvent& ev) {
    auto* town = GetContexts().GetSystems().GetSystem<TownSystem>();
    Entity* player = town ? town->FindVisitor(ev.Pid) : nullptr;
    auto* move = player ? player->GetComponent<TownMoveComponent>() : nullptr;
    if (!move) return;
    move->TargetPosition = ev.NewPosition;
    move->SpeedRatio = _moveSpeedRatio;
    // The direction comes from the two positions in the event, not from where the visitor stands
    // here; equal positions count as right. For a move from 100 to 200 with the visitor shown at
    // 300, the target is already passed and the next step sets it to 200.
    move->Direction = ev.NewPosition - ev.OldPosition >= 0 ? DIRECTION_TYPE::RIGHT : DIRECTION_TYPE::LEFT;
    ChangeState(*player, ACTOR_STATE_TYPE::MOVE, false);
}

void TownMoveSystem::SendMovePlayer(int32_t position) {
    if (!SingletonRoot::IsRunning()) return;
    // The callback captures nothing and OnPlayerMove needs no instance, so a reply may arrive
    // after this system is gone.
    NetMovePlayer::Take()->Send(position, 1, [](NetMovePlayer& reply) { OnPlayerMove(reply); });
}

void TownMoveSystem::OnPlayerMove(NetMovePlayer& reply) {
    // The local position stays whatever the server said.
    if (reply.resultCode != static_cast<int32_t>(RESULT_CODE::OK))
        engine::Log::Error("fail move reason : " + EnumToNameOrNumber(static_cast<RESULT_CODE>(reply.resultCode)));
}
