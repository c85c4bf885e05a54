// The registry's functions of every table class (make, load, empty), compiled apart from the registry.
#include "data/tables/Tables.h"

#define TABLE_CLASS_DEFINE(Cls, ...) DEFINE_TABLE_CLASS(::Cls)
TABLE_LIST(TABLE_CLASS_DEFINE)
#undef TABLE_CLASS_DEFINE
