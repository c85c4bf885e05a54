// ArenaSystem: builds the battle definition's arena opponent and decides the arena battle (slot Arena).
#pragma once

#include <cstdint>

#include "world/ecs/ReactiveSystem.h"

class ActorDeathEvent;
struct OtherPlayerDefinition;

/// Triggered by Client. The opponent exists from the client's arrival; the first death of either decides the
/// battle (the time limit decides it otherwise). A definition without an opponent loses the battle at once.
class ArenaSystem : public ReactiveSystem {
public:
    static constexpr EntitySystemIds SystemId = EntitySystemIds::Arena;
    /// The arena's limit in whole seconds, told to the HUD.
    static constexpr int32_t TimeLimitSecond = 90;
    EntitySystemIds GetSystemId() const override { return SystemId; }

    void Initialize(EcsContexts& contexts) override;
    void OnAddEntity(Entity& entity) override;
    void Clear() override;
    /// The opponent (team B at (1500, 0), using its skills by itself); nullptr (logged) when it cannot be built.
    Entity* CreateArenaPlayer(const OtherPlayerDefinition& data);

    Entity* GetArenaTarget() const { return _arenaTarget; }

private:
    void OnDeathPlayer(ActorDeathEvent& ev);
    void LoseWithoutOpponent();

    int32_t _playerOrder = 10;
    Entity* _client = nullptr;
    Entity* _arenaTarget = nullptr;
};
