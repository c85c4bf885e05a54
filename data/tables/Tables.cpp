// The keyed table classes' constructors and destructors, and the registry's functions of every table class (make,
// load, empty), compiled apart from the registry.
#include "data/tables/Tables.h"

#define TABLE_CLASS_BODY(Cls, Row, Name, Id, Prop, Area, Kind, ...) TABLE_CLASS_BODY_##Kind(Cls, Name)
#define TABLE_CLASS_BODY_KEY(Cls, Name) \
    Cls::Cls() : KeyedTable(#Name) {}   \
    Cls::~Cls() = default;
#define TABLE_CLASS_BODY_KEY2(Cls, Name) \
    Cls::Cls() : KeyedTable2(#Name) {}   \
    Cls::~Cls() = default;
#define TABLE_CLASS_BODY_OWN(Cls, Name)
TABLE_LIST(TABLE_CLASS_BODY)
#undef TABLE_CLASS_BODY_OWN
#undef TABLE_CLASS_BODY_KEY2
#undef TABLE_CLASS_BODY_KEY
#undef TABLE_CLASS_BODY

#define TABLE_CLASS_DEFINE(Cls, ...) DEFINE_TABLE_CLASS(::Cls)
TABLE_LIST(TABLE_CLASS_DEFINE)
#undef TABLE_CLASS_DEFINE
