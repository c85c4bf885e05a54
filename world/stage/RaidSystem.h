// RaidSystem: builds the raid room's other players beside the client (slot Raid).
#pragma once

#include <cstdint>
#include <vector>

#include "world/ecs/ReactiveSystem.h"

class ActorDeathEvent;
struct OtherPlayerDefinition;

/// Triggered by Client. The members stand on team B at (180, 0) and use their skills by themselves; nothing but
/// the time limit or the client's death ends a raid, so its end is handed over as a loss.
class RaidSystem : public ReactiveSystem {
public:
    static constexpr EntitySystemIds SystemId = EntitySystemIds::Raid;
    EntitySystemIds GetSystemId() const override { return SystemId; }

    void Initialize(EcsContexts& contexts) override;
    void OnAddEntity(Entity& entity) override;
    void Clear() override;
    /// One member; nullptr (logged) when it cannot be built (the other members are built all the same).
    Entity* CreateMemberPlayer(const OtherPlayerDefinition& data);

    const std::vector<Entity*>& GetMemberPlayers() const { return _memberPlayerList; }

private:
    void OnDeathPlayer(ActorDeathEvent& ev);

    int32_t _playerOrder = 10;
    Entity* _client = nullptr;
    std::vector<Entity*> _memberPlayerList;
};
