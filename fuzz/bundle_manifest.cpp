// Fuzz target: the downloaded manifest and the installed-hash record it is checked against; any bytes as each.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/storage/DataFolders.h"
#include "fuzz/FuzzFolder.h"
#include "shell/bundle/AssetBundlePatcher.h"

// Feeds the same bytes first to the manifest parser, then to the installed-hash loader through a
// file in the temporary persistent folder. Results are ignored: the target only looks for crashes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::UseTemporaryApplication();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    int version = 0;
    std::vector<AssetBundlePatchInfo> entries;
    (void)AssetBundlePatcher::ParseManifest(text, version, entries, "fuzz");
    // Runs even after a failed parse, on whatever entries were left in the list.
    for (const AssetBundlePatchInfo& entry : entries) (void)AssetBundlePatcher::NeedsDownload(entry, 0, &entries, std::nullopt);

    const auto persistent = engine::DataFolders::Persistent();
    fuzz::WriteInput(persistent / std::string(AssetBundlePatcher::InstalledFileName), data, size);
    auto installed = AssetBundlePatcher::LoadInstalledHashes();
    if (!installed.empty()) (void)AssetBundlePatcher::SaveInstalledHashes(installed);
    // Removes the record, so the next input does not start from this one's files.
    fuzz::Clear(persistent);
    return 0;
}
