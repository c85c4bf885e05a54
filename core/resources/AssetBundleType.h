// AssetBundleType: the kind of asset a bundle holds, the type number in bundle file names and the bundle-map key.
#pragma once

#include <string_view>

/// Numbers travel in bundle file names ("name.type.flag.bundle") and manifests.
enum class AssetBundleType : int {
    Prefab = 0,
    Atlas = 1,
    Audio = 2,
    Texture = 3,
    XML = 4,
    Text = 5,
    ScriptableObject = 6,
    Scene = 7,
    Sprite = 8,
    Max = 9,
};

/// Name of a value ("ScriptableObject"); "Max" for values outside the enumeration.
std::string_view AssetBundleTypeName(AssetBundleType type);
