// AssetBundlePatcher: reads the current and previous manifests and decides which bundles to fetch.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Result.h"
#include "engine/loop/RunField.h"
#include "shell/bundle/AssetBundlePatchInfo.h"

/// Static; main thread only.
class AssetBundlePatcher {
public:
    AssetBundlePatcher() = delete;

    static constexpr std::string_view ManifestFileName = "AssetBundleData.txt";
    static constexpr std::string_view BackupManifestFileName = "AssetBundleData_backup.txt";
    /// Hash of each bundle as it was verified when it was installed: "name/hash" lines.
    static constexpr std::string_view InstalledFileName = "AssetBundleData_installed.txt";
    /// A manifest longer than this is not read.
    static constexpr uint64_t MaxManifestBytes = 16u << 20;
    /// The most all bundles of one manifest may add up to; a larger sum can only be a damaged manifest.
    static constexpr uint64_t MaxTotalBundleBytes = 16ull << 30;

    // The patch state of the current run (each Application starts with zeros and empty lists).
    /// Static entries counted by AddAssetPatchInfo since the last Clear.
    static constexpr engine::RunField<int, struct StaticPatchCountTag> StaticPatchCount{};
    static constexpr engine::RunField<int, struct VersionTag> Version{};
    static constexpr engine::RunField<int, struct OldVersionTag> OldVersion{};
    static constexpr engine::RunField<bool, struct IsExistOldChckerTag> IsExistOldChcker{};
    static const std::vector<AssetBundlePatchInfo>& AssetBundlePatchInfos();
    static const std::vector<AssetBundlePatchInfo>& AssetBundleOldPatchInfos();

    /// Reads "AssetBundleData.txt" of the persistent data folder into the current list (StaticPatchCount keeps
    /// counting); a missing file leaves the list empty.
    static void LoadPatchList();
    static void AddAssetPatchInfo(AssetBundlePatchInfo info);
    /// Reads "AssetBundleData_backup.txt" into the backup list; IsExistOldChcker tells whether it was there.
    static void LoadOldPatchList();
    static void AddAssetOldPatchInfo(AssetBundlePatchInfo info);
    /// StaticPatchCount 0 and the backup list emptied; the current list stays.
    static void Clear();

    /// Sets the download manager's one completion callback to `finish`, reads both manifests and runs PatchChecking.
    static void CheckAssetbundles(std::function<void()> finish);
    /// Compares the manifest with the local files (a file kept by NeedsDownload is also hashed, so same-size
    /// damage is fetched again); finishes at once when nothing is to be fetched, else asks
    /// the player and, on "예", hands the list to the download manager.
    static void PatchChecking();
    /// Appends the download job of current entry `index` to `list`.
    static void AddDownList(size_t index, std::vector<AssetBundleDownInfo>& list);

    /// Parses manifest text: the header's version into `version` (unchanged when absent or not a number), the
    /// entries into `entries`. Reading stops at the first empty line. A line whose size is not a decimal number,
    /// whose hash is not 32 hexadecimal digits or whose name is not a plain bundle file name is logged (with
    /// `origin` and the line number) and skipped. Returns the number of lines skipped that way.
    static int ParseManifest(std::string_view text, int& version, std::vector<AssetBundlePatchInfo>& entries,
                             std::string_view origin = "manifest", int* shortLines = nullptr);

    /// A manifest that passed CheckManifest.
    struct CheckedManifest {
        int version = 0;
        std::vector<AssetBundlePatchInfo> entries;
        uint64_t totalBytes = 0;
    };
    /// Downloaded manifest text, read strictly before it may replace the local one: a header with a numeric
    /// version, at least one entry, no line that ParseManifest would skip, and sizes whose sum neither overflows
    /// nor passes MaxTotalBundleBytes. The error says what was wrong.
    static engine::Result<CheckedManifest> CheckManifest(std::string_view text, std::string_view origin = "manifest");
    /// The sum of the sizes, or nothing when it overflows or passes MaxTotalBundleBytes.
    template <class Range, class Size>
    static std::optional<uint64_t> SumSizes(const Range& items, Size size) {
        uint64_t total = 0;
        for (const auto& item : items) {
            const uint64_t bytes = size(item);
            if (bytes > MaxTotalBundleBytes - total) return std::nullopt;
            total += bytes;
        }
        return total;
    }

    /// Whether the local copy of `entry` must be fetched: it is missing (`localSize` empty), its size differs,
    /// its installed hash differs, or (without an installed record) the backup manifest lists it under another hash.
    static bool NeedsDownload(const AssetBundlePatchInfo& entry, std::optional<uint64_t> localSize,
                              const std::vector<AssetBundlePatchInfo>* backup, std::optional<Hash128> installed);

    /// Whether the local file of `entry` hashes to the manifest's hash (false when it cannot be read).
    static bool LocalContentMatches(const AssetBundlePatchInfo& entry);

    /// The installed-hash record of the persistent data folder (empty when missing or unreadable).
    static std::map<std::string, Hash128> LoadInstalledHashes();
    /// Records `name` as installed with `hash` (the file is rewritten atomically).
    static bool RecordInstalled(const std::string& name, Hash128 hash);
    /// Replaces the whole record.
    static bool SaveInstalledHashes(const std::map<std::string, Hash128>& hashes);

    /// "1000.00" and "KB", or "1.00" and "MB" (decimal units).
    static std::pair<std::string, std::string> SizeText(uint64_t bytes);
    /// The consent question for a download of `bytes` on the current network.
    static std::string PatchMessage(uint64_t bytes);

    /// Folder of the manifests and bundles: the persistent data folder.
    static std::filesystem::path Folder();
};
