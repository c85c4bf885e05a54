// Points the current run at a built-in resources folder: the resource loader over it and the table registry fed
// from it, with downloaded bundles off.
#pragma once

#include <filesystem>

#include "core/resources/AssetBundleManager.h"
#include "core/resources/ResourceManager.h"
#include "data/tables/TableManager.h"

namespace test_support {

/// Creates the loader over `root`, the bundle registry (bundles off) and the table registry reading through the
/// loader (none of them may exist yet in this run); tables are not loaded.
inline void UseBuiltInContent(const std::filesystem::path& root) {
    ResourceManager::CreateInstance(ResourceManagerDef{root});
    AssetBundleManager::CreateInstance();
    AssetBundleManager::SetUseBundles(false);
    TableManager::CreateInstance(TableManagerDef{ResourceManager::TableSource()});
}

/// Replaces the run's loader by one over `root`; the old one goes at the end of the frame, with its cache.
inline void ReplaceLoader(const std::filesystem::path& root) {
    ResourceManager::DestroyInstance();
    ResourceManager::CreateInstance(ResourceManagerDef{root});
}

/// The sample game's content folder of the source tree.
inline std::filesystem::path SampleContent() { return std::filesystem::path(CLIENT_SOURCE_DIR) / "content"; }

} // namespace test_support
