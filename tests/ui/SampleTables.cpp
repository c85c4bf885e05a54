// Loads the sample game's tables for the UI tests that show table texts. Kept apart from the window headers,
// which clash with the table enumerations in one translation unit.
#include <filesystem>

#include "core/resources/AssetBundleManager.h"
#include "core/resources/ResourceManager.h"
#include "data/tables/TableManager.h"

namespace ui_test {

void LoadSampleTables() {
    AssetBundleManager::SetUseBundles(false);
    ResourceManager::SetBuiltInRoot(std::filesystem::path(CLIENT_SOURCE_DIR) / "content");
    TableManager::Instance().Initialize();
}

} // namespace ui_test
