// AtlasSpriteSource: the sprite's atlas from the cache, its page read once, its rectangle copied out.
#include "core/atlas/AtlasSpriteSource.h"

#include <algorithm>
#include <cctype>

#include "core/atlas/AtlasManager.h"
#include "core/resources/AssetBundleManager.h"
#include "core/resources/ResourceManager.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/assets/Texture2D.h"

namespace {

// Only the page name passes through here, so the suffix test in LoadPage matches asset names that
// are in lower case. The unsigned char parameter matters because std::tolower is undefined for
// negative values.
std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

/// The page's asset: out of the atlas's bundle, where it lies beside the index, else the built-in resources.
engine::AssetPtr LoadPage(SPRITE_ATLAS_TYPE type, const std::string& atlas, const std::string& page) {
    // No bundle, an unloaded one or one without the page does not end the search: control drops to
    // the built-in lookup below.
    if (AssetBundleManager::UseBundles() && !AssetBundleManager::IsNull()) {
        AssetBundleManager& bundles = AssetBundleManager::Instance();
        const std::string bundle = bundles.GetAssetBundleNameFromPath(AtlasManager::GetAtlasPath(type));
        if (AssetBundleData* data = bundles.GetAssetBundle(bundle, AssetBundleType::Atlas);
            data && data->AssetBundle && data->AssetBundle->IsLoaded()) {
            // Appended, not "/" + Lower(...): GCC 12 takes the insert at the front for an overlapping copy
            // (-Wrestrict) in optimised builds.
            std::string wanted = "/";
            // The slash ties the match to a whole file name: "/item_0.png" fits "x/item_0.png" but
            // not "x/bigitem_0.png".
            wanted.append(Lower(page));
            for (const std::string& name : data->AssetBundle->GetAllAssetNames())
                if (name.size() >= wanted.size() && name.compare(name.size() - wanted.size(), wanted.size(), wanted) == 0)
                    return data->AssetBundle->LoadAsset(name);
        }
    }
    // The built-in path has no extension: page "Item_0.png" of atlas "Item" becomes
    // "Texture/Item/Item_0". A page name without a dot is kept whole.
    const std::string stem = page.substr(0, page.rfind('.'));
    return ResourceManager::IsNull() ? nullptr
                                     : ResourceManager::Instance().LoadBuiltIn(std::string(AtlasManager::_atlasPath) + atlas +
                                                                                   "/" + stem,
                                                                               AssetBundleType::Texture);
}

} // namespace

// Constructor and destructor are defined here because the header only forward-declares Texture2D,
// and deleting the map's unique_ptr values needs the full type.
AtlasSpriteSource::AtlasSpriteSource() = default;
AtlasSpriteSource::~AtlasSpriteSource() = default;

// The added 1 keeps a manager with an empty cache (1) apart from no manager at all (0). Find can
// raise this number itself, since it may load an atlas.
uint64_t AtlasSpriteSource::Version() const {
    return AtlasManager::IsNull() ? 0 : static_cast<uint64_t>(AtlasManager::Instance().CachedAtlasCount()) + 1;
}

const engine::Texture2D* AtlasSpriteSource::Page(const std::string& atlas, const std::string& page) const {
    const std::string key = atlas + "/" + page;
    // A found entry may hold null, which is the remembered failure; testing the pointer instead of
    // the iterator would read the page again on each call.
    if (auto it = _pages.find(key); it != _pages.end()) return it->second.get();
    std::unique_ptr<engine::Texture2D> decoded;
    if (const std::optional<SPRITE_ATLAS_TYPE> type = AtlasManager::ParseAtlasName(atlas))
        if (engine::Result<engine::Texture2D> texture = engine::Texture2D::FromAsset(LoadPage(*type, atlas, page)))
            decoded = std::make_unique<engine::Texture2D>(std::move(*texture));
    // The texture sits on the heap behind its unique_ptr, so the returned pointer stays valid
    // while the map grows.
    return (_pages[key] = std::move(decoded)).get();
}

std::optional<engine::SpriteImage> AtlasSpriteSource::Find(std::string_view name) const {
    const size_t slash = name.find('/');
    if (slash == std::string_view::npos || AtlasManager::IsNull()) return std::nullopt;
    const std::string atlasName(name.substr(0, slash));
    const std::optional<SPRITE_ATLAS_TYPE> type = AtlasManager::ParseAtlasName(atlasName);
    // A sprite a template names is drawn from its atlas even when no code asked for that atlas before.
    const engine::SpriteAtlasPtr atlas = type ? AtlasManager::Instance().GetSpriteAltas(*type) : nullptr;
    const std::optional<engine::AtlasSprite> sprite = atlas ? atlas->GetSprite(name.substr(slash + 1)) : std::nullopt;
    if (!sprite) return std::nullopt;
    const engine::Texture2D* page = Page(atlasName, sprite->page);
    // A sprite may end exactly on the page's right or bottom edge: x 128 with width 128 fits a
    // page 256 wide, x 129 does not.
    if (!page || sprite->x + sprite->width > page->Width() || sprite->y + sprite->height > page->Height())
        return std::nullopt;
    engine::SpriteImage image;
    image.width = sprite->width;
    image.height = sprite->height;
    image.rgba.reserve(static_cast<size_t>(sprite->width) * static_cast<size_t>(sprite->height) * 4);
    const std::span<const uint8_t> pixels = page->Rgba();
    for (int row = sprite->y; row < sprite->y + sprite->height; ++row) {
        // Byte offset of the sprite's first pixel in this row, at four bytes per pixel. With a
        // page 256 wide, x 128 and row 1 it is (256 + 128) * 4 = 1536. Rows are copied one by one
        // because the page's rows may be wider than the sprite's.
        const size_t start = (static_cast<size_t>(row) * static_cast<size_t>(page->Width()) + static_cast<size_t>(sprite->x)) * 4;
        image.rgba.insert(image.rgba.end(), pixels.begin() + static_cast<std::ptrdiff_t>(start),
                          pixels.begin() + static_cast<std::ptrdiff_t>(start + static_cast<size_t>(sprite->width) * 4));
    }
    return image;
}
