// AssetBundleData: one bundle, loaded or to be loaded, with its lower-cased name, kind and static flag.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/resources/AssetBundleType.h"
#include "engine/assets/AssetBundle.h"

class AssetBundleData {
public:
    /// Lower-cases `name`; `bundle` may be null (not loaded yet).
    AssetBundleData(std::unique_ptr<engine::AssetBundle> bundle, std::string_view name, AssetBundleType type,
                    bool isStatic);

    /// The bundle's file name: AssetName.type.flag.extension, flag 0 for static and 1 for dynamic bundles.
    std::string GetAssetBundleName() const;

    std::unique_ptr<engine::AssetBundle> AssetBundle;
    std::string AssetName;
    AssetBundleType Type;
    bool IsStatic;
};

/// ASCII lower-casing used for bundle and asset names.
std::string ToLowerAscii(std::string_view text);
