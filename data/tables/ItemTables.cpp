// Column lists of the item, token, benefit, selectable box, item assemble and create reward tables.
#include "data/tables/ItemTables.h"

DEFINE_TABLE_ROW_FIELDS(ItemTable_ItemData, ITEMTABLE_ITEMDATA_COLUMNS)
DEFINE_TABLE_ROW_FIELDS(TokenTable_TokenData, TOKENTABLE_TOKENDATA_COLUMNS)
DEFINE_TABLE_ROW_FIELDS(BenefitTable_BenefitData, BENEFITTABLE_BENEFITDATA_COLUMNS)
DEFINE_TABLE_ROW_FIELDS(SelectiveBoxTable_SelectiveBoxData, SELECTIVEBOXTABLE_SELECTIVEBOXDATA_COLUMNS)
DEFINE_TABLE_ROW_FIELDS(ItemAssembleTable_ItemAssembleData, ITEMASSEMBLETABLE_ITEMASSEMBLEDATA_COLUMNS)
DEFINE_TABLE_ROW_FIELDS(CreateRewardTable_CreateRewardData, CREATEREWARDTABLE_CREATEREWARDDATA_COLUMNS)

ItemAssembleTable::ItemAssembleTable() : KeyedTable("ItemAssemble") {}
ItemAssembleTable::~ItemAssembleTable() = default;
CreateRewardTable::CreateRewardTable() : KeyedTable("CreateReward") {}
CreateRewardTable::~CreateRewardTable() = default;

// The constructors, destructors and registry functions of the area's table classes.
#undef TABLE_IN_ITEM
#define TABLE_IN_ITEM(...) __VA_ARGS__
TABLE_AREA_CLASS_BODIES
