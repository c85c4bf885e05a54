// Forward declarations of the asset module.
#pragma once

#include <memory>

namespace engine {
enum class AssetKind : int;
class Asset;
class AssetBundle;
class BuiltInResources;
class Texture2D;
struct Color32;
using AssetPtr = std::shared_ptr<Asset>;
} // namespace engine
