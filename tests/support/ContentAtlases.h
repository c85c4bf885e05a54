// The content's atlases as pack makes them (placeholder art), put into the resource cache for the UI fixtures and
// the screen benchmarks, with their sprites' pixels for an offscreen renderer.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/atlas/PlaceholderAtlas.h"
#include "core/resources/ResourceManager.h"
#include "engine/assets/Asset.h"
#include "engine/render/SpriteSource.h"

namespace ui_test {

/// Puts every atlas the content names into the resource cache, as pack would ship it, and optionally the
/// sprites' pixels into `sprites` under their image names.
inline void InstallContentAtlases(engine::MemorySpriteSource* sprites = nullptr) {
    const auto content = std::filesystem::path(CLIENT_SOURCE_DIR) / "content";
    for (const auto& [atlas, names] : PlaceholderAtlases::CollectSpriteNames(content)) {
        const PlaceholderAtlas made = PlaceholderAtlases::Make(atlas, names);
        const std::string path = "Texture/" + atlas + "/" + atlas;
        ResourceManager::Instance().Cached(path, std::make_shared<engine::Asset>(atlas, engine::AssetKind::Atlas,
                                                                                made.index, path));
        if (!sprites) continue;
        int i = 0;
        const int columns = made.page.Width() / PlaceholderAtlases::CellSize;
        for (const std::string& name : names) {
            const int left = (i % columns) * PlaceholderAtlases::CellSize;
            const int top = (i / columns) * PlaceholderAtlases::CellSize;
            std::vector<uint8_t> rgba;
            rgba.reserve(static_cast<size_t>(PlaceholderAtlases::CellSize * PlaceholderAtlases::CellSize * 4));
            for (int y = 0; y < PlaceholderAtlases::CellSize; ++y)
                for (int x = 0; x < PlaceholderAtlases::CellSize; ++x) {
                    const engine::Color32 c = made.page.GetPixel(left + x, top + y);
                    rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
                }
            sprites->Add(atlas + "/" + name, PlaceholderAtlases::CellSize, PlaceholderAtlases::CellSize, std::move(rgba));
            ++i;
        }
    }
}

} // namespace ui_test
