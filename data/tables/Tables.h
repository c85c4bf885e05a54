// Every table class: the rows headers of all the areas, each with its keyed classes, beside the two written by hand
// with their rows. For the registry's own sources and code that walks every table; a unit that reads a few tables
// includes their areas' headers.
#pragma once

#include "data/tables/ActorTables.h"
#include "data/tables/CollectionTables.h"
#include "data/tables/CostumeTables.h"
#include "data/tables/EquipmentTables.h"
#include "data/tables/GachaShopTables.h"
#include "data/tables/IdleArenaTables.h"
#include "data/tables/ItemTables.h"
#include "data/tables/QuestTables.h"
#include "data/tables/SkillTables.h"
#include "data/tables/StageTables.h"
#include "data/tables/TableList.h"
#include "data/tables/TownDetailTable.h"
#include "data/tables/UiTables.h"
#include "data/tables/VisualCostumeTable.h"
