// Asset: one loaded asset (a file of the built-in resources or an entry of a bundle) with its kind and bytes.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/Fwd.h"

namespace engine {

/// What an asset holds, decided by its file name (see AssetKindOf).
enum class AssetKind : int {
    Unknown = 0,
    Template = 1,  ///< object or window template (our JSON template format, ".json")
    Atlas = 2,     ///< sprite atlas description (".atlas")
    Sprite = 3,    ///< an image used as a sprite (".png")
    Texture = 4,   ///< an image used as a texture (".png")
    AudioClip = 5, ///< ".wav", ".mp3", ".ogg"
    DataAsset = 6, ///< serialised data asset: a table's row list as XML (".xml")
    Text = 7,      ///< plain text (".txt")
    Skeleton = 8,  ///< skeletal animation data, our JSON format (".skel"), read by SkeletonData::FromAsset
    Scene = 9,     ///< scene description (".scene")
};

/// File extensions by which the engine recognises asset kinds inside bundles.
namespace AssetExtension {
inline constexpr std::string_view Template = ".json";
inline constexpr std::string_view Atlas = ".atlas";
inline constexpr std::string_view DataAsset = ".xml";
inline constexpr std::string_view Scene = ".scene";
/// Skeleton data in our JSON format (engine/anim/SkeletonJson.h).
inline constexpr std::string_view Skeleton = ".skel";
/// Extension of asset-bundle files ("name.type.flag.bundle").
inline constexpr std::string_view Bundle = "bundle";
} // namespace AssetExtension

/// The kind a file name implies by its extension (case-insensitive); Unknown when none matches.
AssetKind AssetKindOf(std::string_view fileName);

/// An immutable loaded asset. Shared: the loader's cache and every user hold it by AssetPtr.
class Asset {
public:
    Asset(std::string name, AssetKind kind, std::string bytes, std::string origin)
        : _name(std::move(name)), _kind(kind), _bytes(std::move(bytes)), _origin(std::move(origin)) {}

    /// Object name: the file name without folders and extension ("Item" for TableScriptableObject/Item.xml).
    const std::string& Name() const { return _name; }
    AssetKind Kind() const { return _kind; }
    /// The file's content as it is stored.
    std::string_view Bytes() const { return _bytes; }
    /// Where it came from (a file path, or bundle path + "!" + entry name), for log lines.
    const std::string& Origin() const { return _origin; }

private:
    std::string _name;
    AssetKind _kind;
    std::string _bytes;
    std::string _origin;
};

} // namespace engine
