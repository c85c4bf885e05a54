// What the patch-road tests ask of the table registry, kept out of their file (its headers clash with the UI's).
#include <cstddef>

#include "data/tables/TableManager.h"

namespace test_support {
size_t MissingTableCount() { return TableManager::Instance().MissingTables().size(); }
} // namespace test_support
