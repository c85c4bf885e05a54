// Every table class: the keyed ones made from the table list, beside the two written by hand with their rows.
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

// A KEY or KEY2 line of the list makes a class found by its key column(s), whose `Row` (the line's row type names
// it) is its row struct and which is built with its file name; an OWN line makes nothing here.
#define TABLE_CLASS(Cls, Row, Name, Id, Prop, Kind, ...) TABLE_CLASS_##Kind(Cls, Row, Name __VA_OPT__(, ) __VA_ARGS__)
#define TABLE_CLASS_KEY(Cls, Row, Name, Key)                      \
    class Cls : public KeyedTable<Cls##_##Row, &Cls##_##Row::Key> { \
    public:                                                       \
        using Row = Cls##_##Row;                                  \
        Cls() : KeyedTable(#Name) {}                              \
    };
#define TABLE_CLASS_KEY2(Cls, Row, Name, Key1, Key2)                                            \
    class Cls : public KeyedTable2<Cls##_##Row, &Cls##_##Row::Key1, &Cls##_##Row::Key2> {       \
    public:                                                                                     \
        using Row = Cls##_##Row;                                                                \
        Cls() : KeyedTable2(#Name) {}                                                           \
    };
#define TABLE_CLASS_OWN(Cls, Row, Name)
TABLE_LIST(TABLE_CLASS)
#undef TABLE_CLASS_OWN
#undef TABLE_CLASS_KEY2
#undef TABLE_CLASS_KEY
#undef TABLE_CLASS

// The registry's functions of every table class are compiled once, in data/tables/Tables.cpp.
#define TABLE_CLASS_DECLARE(Cls, ...) DECLARE_TABLE_CLASS(::Cls)
TABLE_LIST(TABLE_CLASS_DECLARE)
#undef TABLE_CLASS_DECLARE
