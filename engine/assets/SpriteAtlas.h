// SpriteAtlas: packed sprites (PNG pages and a JSON index) and the engine's late-binding atlas requests.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/assets/Fwd.h"
#include "engine/base/Result.h"

namespace engine {

/// One sprite of an atlas: its rectangle on a page, in pixels from the page's top-left corner.
struct AtlasSprite {
    std::string name;
    std::string page; ///< the page's image name, as the index lists it
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    /// The atlas's name; filled by lookups.
    std::string atlas;

    /// The name an Image shows this sprite by: "<atlas>/<name>", unique across atlases.
    std::string ImageName() const { return atlas + "/" + name; }
};

/// An atlas read from its index asset (".atlas", JSON):
///   {"name": "Gacha", "pages": ["Gacha_0.png"], "sprites": [{"name": "icon", "page": 0, "x": 0, "y": 0, "w": 64, "h": 64}]}
/// The index is outside input: a sprite naming a missing page or with a negative or empty rectangle is skipped
/// (logged). Immutable once read.
class SpriteAtlas {
public:
    /// An error when there is no asset or it is not an atlas index (logged when its text is not one).
    static Result<std::shared_ptr<SpriteAtlas>> FromAsset(const AssetPtr& asset);
    /// An error (logged, naming `origin`) when the text is not a JSON object.
    static Result<std::shared_ptr<SpriteAtlas>> FromJson(std::string_view text, std::string_view origin);

    const std::string& Name() const { return _name; }
    const std::vector<std::string>& Pages() const { return _pages; }
    /// A copy of the packed sprite of that name, or no value.
    std::optional<AtlasSprite> GetSprite(std::string_view name) const;
    size_t SpriteCount() const { return _sprites.size(); }
    /// Every sprite kept from the index, in index order.
    const std::vector<AtlasSprite>& Sprites() const { return _sprites; }

private:
    std::string _name;
    std::vector<std::string> _pages;
    std::vector<AtlasSprite> _sprites;
    std::unordered_map<std::string, size_t> _byName;
};

using SpriteAtlasPtr = std::shared_ptr<SpriteAtlas>;

/// Late binding: images whose atlas is bound late ask for it by name; one handler (the game's atlas cache)
/// answers, now or later, through the callback. Main thread only.
class SpriteAtlasRequests {
public:
    using Callback = std::function<void(SpriteAtlasPtr)>;
    using Handler = std::function<void(std::string_view atlasName, Callback callback)>;

    /// Replaces the handler; returns an id for RemoveHandler.
    static int SetHandler(Handler handler);
    /// Removes the handler when `id` is still the current one.
    static void RemoveHandler(int id);
    static bool HasHandler();
    /// Asks for an atlas; false when no handler is registered (the callback is then never called).
    static bool Request(std::string_view atlasName, Callback callback);
};

} // namespace engine
