// Loads the sample game's tables for the UI tests that show table texts. Kept apart from the window headers,
// which clash with the table enumerations in one translation unit.
#include <filesystem>

#include "data/tables/TableManager.h"
#include "tests/support/SampleContent.h"

namespace ui_test {

void LoadSampleTables() {
    if (TableManager::IsNull()) test_support::UseBuiltInContent(test_support::SampleContent());
    TableManager::Instance().Initialize();
}

} // namespace ui_test
