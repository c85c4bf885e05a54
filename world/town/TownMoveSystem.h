// TownMoveSystem: walks the town characters from the move buttons, the walk to an NPC and the move pushes
// (system slot TownMove).
#pragma once

#include <cstdint>

#include "world/actors/TownMoveComponent.h"
#include "world/ecs/ReactiveSystem.h"

class MoveActionEvent;
class NetMovePlayer;
class TownPlayerMoveToNpcEvent;
class TownPlayerMoveEvent;

/// Every walking position stays on the street between StreetLeft and StreetRight (inclusive). A walk to an NPC ends
/// StopDistance short of it and opens its window a second after the arrival; a move button pressed meanwhile
/// ends the walk there and cancels that window.
class TownMoveSystem : public ReactiveSystem {
public:
    static constexpr EntitySystemIds SystemId = EntitySystemIds::TownMove;
    static constexpr int32_t StreetLeft = TownMoveComponent::StreetLeft;
    static constexpr int32_t StreetRight = TownMoveComponent::StreetRight;
    static constexpr int32_t _moveSpeedRatio = 300000;
    static constexpr int32_t StopDistance = 300;
    static constexpr int32_t WindowDelayTicks = 30;
    static constexpr int32_t ArrivalVisualEffectGroup = 100000;
    EntitySystemIds GetSystemId() const override { return SystemId; }

    void Initialize(EcsContexts& contexts) override;
    void Clear() override;
    void OnAddEntity(Entity& entity) override;
    void OnRemoveEntity(Entity& entity) override;
    void Execute(const std::vector<Entity*>& entities) override;

    /// One walking step of an entity holding a TownMoveComponent.
    void UpdateMove(Entity& entity);
    void OnActorMoveContolEvent(MoveActionEvent& ev);
    void OnMoveToTargetNpc(TownPlayerMoveToNpcEvent& ev);
    void OnAnotherPlayerMoveEvent(TownPlayerMoveEvent& ev);

    /// A refused move is logged; the local position stays.
    static void OnPlayerMove(NetMovePlayer& reply);
    Entity* ClientEntity() const;
    bool IsWaitWindow() const { return _isWaitWindow; }

private:
    /// Tells the server where the player's character goes.
    void SendMovePlayer(int32_t position);
    void OpenNpcWindow();

    uint32_t _clientEntity = 0xFFFFFFFFu;
    bool _isWaitWindow = false;
};
