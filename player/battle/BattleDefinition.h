// BattleDefinition: what a world is made with, handed in by value by whoever asks for it: the player's own
// character, the battle (its kind, row, opponent or members) and the town.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/enums/EquipType.h"
#include "data/enums/JobType.h"
#include "player/store/PlayerTypes.h"
#include "records/NetBagData.h"
#include "records/NetProgressData.h"

class ActorStats;
class CostumeLayerHandler;
struct InfiniteTowerTable_InfiniteTowerData;
struct StageTable_StageData;

/// The player's own character as a world makes it. Copies of the store's values, except `look`.
struct ClientDefinition {
    /// The actor row of the job; 0 while the player has no character (the town then makes none).
    int32_t actorId = 0;
    int64_t pid = 0;
    /// The name on its plate (also the one a nameless character falls back to), its guild mark and guild name.
    std::string name;
    int32_t guildMark = 0;
    std::string guildName;
    JOB_TYPE jobType = JOB_TYPE::NONE;
    WEAPON_EQUIP_TYPE weaponType = WEAPON_EQUIP_TYPE::ONE_HAND;
    /// The stat sheet a battle or the idle field gives it; none gives a bare sheet.
    std::shared_ptr<const ActorStats> stats;
    /// What it wears, in slot order.
    std::vector<NetBagData> equipment;
    /// The skills it casts in battle (the potions, then the slotted skills), in slot order.
    std::vector<NetSkillData> battleSkills;
    /// Every skill the player owns, for the levels the skill buttons show.
    std::vector<NetSkillData> ownedSkills;
    /// The four skill slots of the battle screen (0: empty).
    std::array<int64_t, 4> slottedSkills{};
    /// The player's look: the caller's own handler, dressed and marked applied by the world, so the skin made for
    /// it is reused until the look changes. None dresses the bare base of the preview.
    CostumeLayerHandler* look = nullptr;
    /// The last stage cleared (0: none, and the idle field's character then stands instead of walking).
    int32_t lastClearStageIndex = 0;
};

/// Another player a battle meets (the arena's opponent, a raid member), built from the server's texts of it: the
/// job's base stats at the player's own level with its stat pairs and passive skills (and, for the arena
/// opponent, its equipment statted with the player's own masteries), what it wears and the skills it casts.
struct OtherPlayerDefinition {
    int32_t actorId = 0;
    int64_t pid = 0;
    std::string name;
    /// The server's job and gender numbers, as the look is chosen by them.
    int32_t job = 0;
    int32_t gender = 0;
    std::shared_ptr<const ActorStats> stats;
    std::vector<NetBagData> equipment;
    std::vector<NetSkillData> activeSkills;
};

/// A battle (or the idle field of a stage): its kind and index, its row in the read-only tables, the player's
/// character, the other players it meets and the seed its rolls start from.
struct BattleDefinition {
    BATTLE_TYPE battleType = BATTLE_TYPE::STAGE;
    /// The stage (a stage battle, the idle field) or the tower floor (a tower battle) it is fought on.
    int32_t index = 0;
    /// The stage's row; null when the tables have none.
    const StageTable_StageData* stage = nullptr;
    /// The tower floor's row; null when the tables have none or the battle is not a tower floor.
    const InfiniteTowerTable_InfiniteTowerData* floor = nullptr;
    ClientDefinition client;
    /// The arena's opponent; none (no snapshot stored, or one that names no job) loses the arena at once.
    std::optional<OtherPlayerDefinition> arenaOpponent;
    /// The raid room's other members that could be built, in the room's order.
    std::vector<OtherPlayerDefinition> raidMembers;
    /// The battle the player is set to when this one is handed over, which the hand-over follows (the builder
    /// answers with the store's choice at that moment); none: this definition's kind.
    std::function<BATTLE_TYPE()> selection;
    /// The seed of the world's random source for this battle, handed in by whoever asks for the battle (the store
    /// knows none), so the same definition replays the same rolls. None: the driver's source goes on as it is.
    std::optional<uint32_t> seed;
};

/// The town (and the layout editor's preview): the player's character and the street it stands on.
struct TownDefinition {
    ClientDefinition client;
    /// The town layout row of the player's town.
    int32_t townId = 0;
};
