// The keyed table classes made from the table list. Each area's rows header makes the classes of its own lines,
// after its rows:
//   #undef TABLE_IN_ITEM
//   #define TABLE_IN_ITEM(...) __VA_ARGS__
//   TABLE_AREA_CLASSES
//   #undef TABLE_IN_ITEM
//   #define TABLE_IN_ITEM(...)
// so a unit that reads the item tables compiles their classes alone, not the hundred of every area; the area's
// source compiles their constructors and registry functions the same way (TABLE_AREA_CLASS_BODIES).
#pragma once

#include "data/tables/Table.h"
#include "data/tables/TableList.h"

// A KEY or KEY2 line makes a class found by its key column(s), whose `Row` (the line's row type names it) is its row
// struct and which is built with its file name; an OWN line's class is written by hand beside its rows. Every line
// declares the registry's functions of its class, which its area's source compiles once.
#define TABLE_CLASS(Cls, Row, Name, Id, Prop, Area, Kind, ...) \
    TABLE_IN_##Area(TABLE_CLASS_##Kind(Cls, Row, Name __VA_OPT__(, ) __VA_ARGS__) DECLARE_TABLE_CLASS(::Cls))
// The constructor and destructor are defined in the area's source: written here, inline, they would make every
// unit that sees a class instantiate its row list, key map and virtual functions, used or not.
#define TABLE_CLASS_KEY(Cls, Row, Name, Key)                      \
    class Cls : public KeyedTable<Cls##_##Row, &Cls##_##Row::Key> { \
    public:                                                       \
        using Row = Cls##_##Row;                                  \
        Cls();                                                    \
        ~Cls() override;                                          \
    };
#define TABLE_CLASS_KEY2(Cls, Row, Name, Key1, Key2)                                            \
    class Cls : public KeyedTable2<Cls##_##Row, &Cls##_##Row::Key1, &Cls##_##Row::Key2> {       \
    public:                                                                                     \
        using Row = Cls##_##Row;                                                                \
        Cls();                                                                                  \
        ~Cls() override;                                                                        \
    };
#define TABLE_CLASS_OWN(Cls, Row, Name)
#define TABLE_AREA_CLASSES TABLE_LIST(TABLE_CLASS)

// The constructor, destructor and registry functions of each class of an area, in the area's source.
#define TABLE_CLASS_BODY(Cls, Row, Name, Id, Prop, Area, Kind, ...) \
    TABLE_IN_##Area(TABLE_CLASS_BODY_##Kind(Cls, Name) DEFINE_TABLE_CLASS(::Cls))
#define TABLE_CLASS_BODY_KEY(Cls, Name) \
    Cls::Cls() : KeyedTable(#Name) {}   \
    Cls::~Cls() = default;
#define TABLE_CLASS_BODY_KEY2(Cls, Name) \
    Cls::Cls() : KeyedTable2(#Name) {}   \
    Cls::~Cls() = default;
#define TABLE_CLASS_BODY_OWN(Cls, Name)
#define TABLE_AREA_CLASS_BODIES TABLE_LIST(TABLE_CLASS_BODY)
