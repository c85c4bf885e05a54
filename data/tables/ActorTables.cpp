// Column lists of the actor, actor status, ability, player level and stat cost tables.
#include "data/tables/ActorTables.h"

DEFINE_TABLE_ROW_FIELDS(ActorTable_ActorData, ACTORTABLE_ACTORDATA_COLUMNS)
DEFINE_TABLE_ROW_FIELDS(ActorStatusTable_ActorStatusData, ACTORSTATUSTABLE_ACTORSTATUSDATA_COLUMNS)
DEFINE_TABLE_ROW_FIELDS(AbilityTable_AbilityData, ABILITYTABLE_ABILITYDATA_COLUMNS)
DEFINE_TABLE_ROW_FIELDS(PlayerLevelTable_PlayerLevelData, PLAYERLEVELTABLE_PLAYERLEVELDATA_COLUMNS)
DEFINE_TABLE_ROW_FIELDS(StatEnhanceCostTable_StatEnhanceCostData, STATENHANCECOSTTABLE_STATENHANCECOSTDATA_COLUMNS)

// The constructors, destructors and registry functions of the area's table classes.
#undef TABLE_IN_ACTOR
#define TABLE_IN_ACTOR(...) __VA_ARGS__
TABLE_AREA_CLASS_BODIES
