// Atlas index parsing and the late-binding request registry.
#include "engine/assets/SpriteAtlas.h"

#include <nlohmann/json.hpp>

#include "engine/assets/Asset.h"
#include "engine/base/Log.h"

namespace engine {

std::shared_ptr<SpriteAtlas> SpriteAtlas::FromAsset(const AssetPtr& asset) {
    if (!asset || asset->Kind() != AssetKind::Atlas) return nullptr;
    auto atlas = FromJson(asset->Bytes(), asset->Origin());
    if (atlas && atlas->name_.empty()) atlas->name_ = asset->Name();
    return atlas;
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::FromJson(std::string_view text, std::string_view origin) {
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Error("not an atlas index: " + std::string(origin));
        return nullptr;
    }
    auto atlas = std::make_shared<SpriteAtlas>();
    if (auto n = doc.find("name"); n != doc.end() && n->is_string()) atlas->name_ = n->get<std::string>();
    if (auto pages = doc.find("pages"); pages != doc.end() && pages->is_array()) {
        for (const auto& page : *pages)
            if (page.is_string()) atlas->pages_.push_back(page.get<std::string>());
    }
    auto sprites = doc.find("sprites");
    if (sprites == doc.end() || !sprites->is_array()) return atlas;
    for (const auto& s : *sprites) {
        auto number = [&](const char* key) -> std::optional<int> {
            auto it = s.find(key);
            if (it == s.end() || !it->is_number_integer()) return std::nullopt;
            return it->get<int>();
        };
        const auto name = s.is_object() && s.contains("name") && s["name"].is_string()
                              ? std::optional<std::string>(s["name"].get<std::string>())
                              : std::nullopt;
        const auto page = s.is_object() ? number("page") : std::nullopt;
        const auto x = s.is_object() ? number("x") : std::nullopt, y = s.is_object() ? number("y") : std::nullopt;
        const auto w = s.is_object() ? number("w") : std::nullopt, h = s.is_object() ? number("h") : std::nullopt;
        if (!name || !page || !x || !y || !w || !h || *page < 0 || static_cast<size_t>(*page) >= atlas->pages_.size() ||
            *x < 0 || *y < 0 || *w <= 0 || *h <= 0) {
            Log::Error("atlas sprite skipped in " + std::string(origin));
            continue;
        }
        atlas->byName_.emplace(*name, atlas->sprites_.size());
        atlas->sprites_.push_back(AtlasSprite{*name, atlas->pages_[static_cast<size_t>(*page)], *x, *y, *w, *h, {}});
    }
    return atlas;
}

std::optional<AtlasSprite> SpriteAtlas::GetSprite(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    if (it == byName_.end()) return std::nullopt;
    AtlasSprite sprite = sprites_[it->second];
    sprite.atlas = name_;
    return sprite;
}

namespace {
struct Registry {
    SpriteAtlasRequests::Handler handler;
    int id = 0;
};
Registry& Requests() {
    static Registry registry;
    return registry;
}
} // namespace

int SpriteAtlasRequests::SetHandler(Handler handler) {
    Registry& r = Requests();
    r.handler = std::move(handler);
    return ++r.id;
}

void SpriteAtlasRequests::RemoveHandler(int id) {
    Registry& r = Requests();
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
