// BattleDefinitionBuilder: the definitions of the worlds, built from the player's store at the moment one is asked for.
#pragma once

#include "player/battle/BattleDefinition.h"

class UserManager;

/// Static. What a world reads of the player comes through these; the world itself reads no store.
class BattleDefinitionBuilder {
public:
    BattleDefinitionBuilder() = delete;

    /// The player's own character: a copy of its stats, equipment, skills and slots, and the store's own look.
    static ClientDefinition Client(UserManager& store);
    /// The battle the store is set to (its battle info's kind).
    static BattleDefinition Battle(UserManager& store);
    /// A battle of that kind: a stage battle on the next stage to clear, a tower battle on the next floor, the arena
    /// with the stored opponent, the raid with the room's members.
    static BattleDefinition Battle(UserManager& store, BATTLE_TYPE battleType);
    /// The idle field of the next stage to clear.
    static BattleDefinition Idle(UserManager& store);
    /// The player's town.
    static TownDefinition Town(UserManager& store);
};
