// TownSystem: builds the town and brings other players in and out (system slot Town).
#pragma once

#include <cstdint>
#include <unordered_map>

#include "world/ecs/ReactiveSystem.h"

class NetEnterWorld;
class TownPlayerEnterEvent;
class TownPlayerLeaveEvent;

/// Initialize builds the buildings and NPCs of the player's town, enters the server's town world and starts
/// hearing of other players; Clear leaves it. Other players arrive as dummies (the dummy system promotes them).
class TownSystem : public ReactiveSystem {
public:
    static constexpr EntitySystemIds SystemId = EntitySystemIds::Town;
    static constexpr int32_t FirstPlayerOrder = 10;
    EntitySystemIds GetSystemId() const override { return SystemId; }

    void Initialize(EcsContexts& contexts) override;
    void Clear() override;

    /// "enterWorld" with world 1, channel 1, position 100.
    void SendEnterWorld();
    /// An OK reply marks the town's chat channel entered.
    static void OnEnterWorld(NetEnterWorld& reply);
    /// The notify "leaveWorld".
    void SendLeaveWorld();
    void OnEnterAnoterPlayer(TownPlayerEnterEvent& ev);
    void OnLeaveAnoterPlayer(TownPlayerLeaveEvent& ev);

    /// Another player's character in this town, or null.
    Entity* FindVisitor(int64_t pid) const;
    int32_t PlayerOrder() const { return _playerOrder; }

private:
    void BuildTown();

    int32_t _playerOrder = FirstPlayerOrder;
    std::unordered_map<int64_t, uint32_t> _visitors;
};
