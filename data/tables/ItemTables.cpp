// Column lists of the item, token, benefit and selectable box tables.
#include "data/tables/ItemTables.h"

DEFINE_TABLE_ROW_FIELDS(ItemTable_ItemData, ITEMTABLE_ITEMDATA_COLUMNS)
DEFINE_TABLE_ROW_FIELDS(TokenTable_TokenData, TOKENTABLE_TOKENDATA_COLUMNS)
DEFINE_TABLE_ROW_FIELDS(BenefitTable_BenefitData, BENEFITTABLE_BENEFITDATA_COLUMNS)
DEFINE_TABLE_ROW_FIELDS(SelectiveBoxTable_SelectiveBoxData, SELECTIVEBOXTABLE_SELECTIVEBOXDATA_COLUMNS)
