// Column lists of the costume, costume mix and actor costume tables.
#include "data/tables/CostumeTables.h"

DEFINE_TABLE_ROW_FIELDS(CostumeTable_CostumeData, COSTUMETABLE_COSTUMEDATA_COLUMNS)
DEFINE_TABLE_ROW_FIELDS(CostumeMixCostTable_CostumeMixCostData, COSTUMEMIXCOSTTABLE_COSTUMEMIXCOSTDATA_COLUMNS)
DEFINE_TABLE_ROW_FIELDS(CostumeMixRewardTable_CostumeMixRewardData, COSTUMEMIXREWARDTABLE_COSTUMEMIXREWARDDATA_COLUMNS)
DEFINE_TABLE_ROW_FIELDS(ActorCostumeTable_ActorCostumeData, ACTORCOSTUMETABLE_ACTORCOSTUMEDATA_COLUMNS)

// The constructors, destructors and registry functions of the area's table classes.
#undef TABLE_IN_COSTUME
#define TABLE_IN_COSTUME(...) __VA_ARGS__
TABLE_AREA_CLASS_BODIES
