// The records of the bundle manifest: a 128-bit content hash, one manifest entry and one download job.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/resources/AssetBundleType.h"

/// A 128-bit hash, written as 32 hexadecimal digits with the high half first.
struct Hash128 {
    uint64_t High = 0;
    uint64_t Low = 0;

    /// No value unless `hex` is exactly 32 hexadecimal digits (either case).
    static std::optional<Hash128> Parse(std::string_view hex);
    /// 32 lower-case hexadecimal digits.
    std::string ToString() const;
    bool operator==(const Hash128&) const = default;
};

/// One manifest entry: "name.type.flag.bundle/hash/size".
class AssetBundlePatchInfo {
public:
    /// Splits `fullName` at '.'; a name without exactly four fields is logged and keeps FileName empty,
    /// Type 0 and IsStatic false.
    AssetBundlePatchInfo(std::string fullName, Hash128 hash, uint64_t size);

    std::string FullName;
    Hash128 HashCode;
    uint64_t FileSize = 0;
    /// Absent when FullName is not of the four-field form.
    std::optional<std::string> FileName;
    AssetBundleType Type = AssetBundleType::Prefab;
    bool IsStatic = false;
};

/// One download job of a list download.
struct AssetBundleDownInfo {
    AssetBundleDownInfo(std::string url, std::string fileName, uint64_t fileSize, AssetBundleType type,
                        Hash128 hash = {})
        : URL(std::move(url)), FileName(std::move(fileName)), FileSize(fileSize), Type(type), HashCode(hash) {}

    std::string URL;
    /// The local file name: the manifest name.
    std::string FileName;
    uint64_t FileSize = 0;
    AssetBundleType Type = AssetBundleType::Prefab;
    /// The manifest's hash: the download must match it before it replaces the local file.
    Hash128 HashCode;
};
