// Atlas index parsing and the late-binding request registry.
#include "engine/assets/SpriteAtlas.h"

#include <nlohmann/json.hpp>

#include "engine/assets/Asset.h"
#include "engine/base/Log.h"
#include "engine/loop/Application.h"

namespace engine {

// Turns a JSON index into a name-to-rectangle lookup and passes late atlas requests to a
// registered handler. FromAsset checks the asset's kind and hands its text to FromJson, which
// reads the pages first because sprites refer to them by index. GetSprite then answers from the
// name map built during that pass. The request functions share one registry per application run,
// and Request calls whichever handler was set last.
Result<std::shared_ptr<SpriteAtlas>> SpriteAtlas::FromAsset(const AssetPtr& asset) {
    if (!asset) return Error{"no atlas asset"};
    if (asset->Kind() != AssetKind::Atlas) return Error{"not an atlas asset: " + asset->Origin()};
    auto atlas = FromJson(asset->Bytes(), asset->Origin());
    if (atlas && (*atlas)->_name.empty()) (*atlas)->_name = asset->Name();
    return atlas;
}

Result<std::shared_ptr<SpriteAtlas>> SpriteAtlas::FromJson(std::string_view text, std::string_view origin) {
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // test turns into an error.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        std::string message = "not an atlas index: " + std::string(origin);
        Log::Error(message);
        return Error{std::move(message)};
    }
    auto atlas = std::make_shared<SpriteAtlas>();
    if (auto n = doc.find("name"); n != doc.end() && n->is_string()) atlas->_name = n->get<std::string>();
    if (auto pages = doc.find("pages"); pages != doc.end() && pages->is_array()) {
        for (const auto& page : *pages)
            if (page.is_string()) atlas->_pages.push_back(page.get<std::string>());
    }
    auto sprites = doc.find("sprites");
    // An index without a sprite array still gives a usable atlas with no sprites.
    if (sprites == doc.end() || !sprites->is_array()) return atlas;
    for (const auto& s : *sprites) {
        // Plain integers with a found flag: optional<int> members read behind a chain of checks make GCC report
        // them as maybe uninitialised.
        auto number = [&s](const char* key, int& out) {
            auto it = s.find(key);
            if (it == s.end() || !it->is_number_integer()) return false;
            out = it->get<int>();
            return true;
        };
        int page = 0, x = 0, y = 0, w = 0, h = 0;
        // The order matters: the object and key checks come before s["name"], because a const JSON
        // value must not be indexed by a key it lacks.
        const bool complete = s.is_object() && s.contains("name") && s["name"].is_string() && number("page", page) &&
                              number("x", x) && number("y", y) && number("w", w) && number("h", h);
        // With two pages, indexes 0 and 1 pass and 2 is skipped. The negative test comes before
        // the cast, which would turn -1 into a huge index.
        if (!complete || page < 0 || static_cast<size_t>(page) >= atlas->_pages.size() || x < 0 || y < 0 || w <= 0 ||
            h <= 0) {
            Log::Error("atlas sprite skipped in " + std::string(origin));
            continue;
        }
        const std::string name = s["name"].get<std::string>();
        // The size before the append is the new sprite's index. For a repeated name emplace keeps
        // the earlier entry, so lookups find the first one while both stay in the list.
        atlas->_byName.emplace(name, atlas->_sprites.size());
        atlas->_sprites.push_back(AtlasSprite{name, atlas->_pages[static_cast<size_t>(page)], x, y, w, h, {}});
    }
    return atlas;
}

std::optional<AtlasSprite> SpriteAtlas::GetSprite(std::string_view name) const {
    auto it = _byName.find(std::string(name));
    if (it == _byName.end()) return std::nullopt;
    AtlasSprite sprite = _sprites[it->second];
    // Filled in on the copy, since FromAsset may name the atlas after its sprites were built.
    sprite.atlas = _name;
    return sprite;
}

namespace {
/// The atlas request handler of one run, kept by the Application.
struct Registry {
    SpriteAtlasRequests::Handler handler;
    int id = 0;
};
Registry& Requests() { return ApplicationStore<Registry>(); }
} // namespace

int SpriteAtlasRequests::SetHandler(Handler handler) {
    Registry& r = Requests();
    r.handler = std::move(handler);
    // Ids start at 1 and grow with each registration, so an older id stops matching once a new
    // handler is set.
    return ++r.id;
}

void SpriteAtlasRequests::RemoveHandler(int id) {
    Registry& r = Requests();
    // If handler 1 was replaced by handler 2, a late RemoveHandler(1) leaves the newer one in
    // place.
    if (r.id == id) r.handler = nullptr;
}

bool SpriteAtlasRequests::HasHandler() { return static_cast<bool>(Requests().handler); }

bool SpriteAtlasRequests::Request(std::string_view atlasName, Callback callback) {
    Registry& r = Requests();
    if (!r.handler) return false;
    Handler handler = r.handler; // the handler may replace itself while it runs
    handler(atlasName, std::move(callback));
    return true;
}

} // namespace engine
