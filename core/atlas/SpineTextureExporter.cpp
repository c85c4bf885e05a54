// Sprite sheet export: crop each sprite out of its page and write it as PNG.
#include "core/atlas/SpineTextureExporter.h"

#include <cstddef>
#include <map>
#include <optional>
#include <span>

#include "core/atlas/Texture2DExtensions.h"
#include "core/resources/ResourceManager.h"
#include "core/save/FileFactory.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/assets/Texture2D.h"
#include "engine/base/Log.h"
#include "engine/storage/DataFolders.h"

namespace {

/// The resources path of a page: the sheet's folder and the page's image name without its extension.
std::string PagePath(std::string_view sheetPath, std::string_view page) {
    // The slash is kept with the folder, so sheet "ui/sprite_sheet" and page "hero.png" give "ui/"
    // and then "ui/hero". A sheet path without a slash adds no folder.
    const size_t slash = sheetPath.rfind('/');
    std::string path = slash == std::string_view::npos ? std::string() : std::string(sheetPath.substr(0, slash + 1));
    const size_t dot = page.rfind('.');
    const size_t pageSlash = page.rfind('/');
    // Only a dot after the last slash starts an extension: in "v1.2/hero" the dot is at 2 and the
    // slash at 4, so the page name stays whole. A page without any slash needs its own test,
    // because npos is the largest size_t and no dot could lie behind it.
    if (dot != std::string_view::npos && (pageSlash == std::string_view::npos || dot > pageSlash))
        page = page.substr(0, dot);
    return path + std::string(page);
}

} // namespace

void SpineTextureExporter::OnCreate() { ExportSprites(); }

bool SpineTextureExporter::IsSafeFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    // The length 3 is given explicitly because a view built from the bare literal would end at the
    // NUL, and names containing a NUL would then pass.
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

int SpineTextureExporter::ExportSprites() {
    const auto sheet =
        engine::SpriteAtlas::FromAsset(ResourceManager::Instance().LoadBuiltIn(SpritePath, AssetBundleType::Atlas));
    if (!sheet) {
        engine::Log::Error("sprite export: no sprite sheet at '" + SpritePath + "'");
        return 0;
    }
    const std::filesystem::path folder = engine::DataFolders::Persistent();
    // Pages by name, decoded once; a page that cannot be read is remembered as such.
    std::map<std::string, engine::Result<engine::Texture2D>, std::less<>> pages;
    int written = 0;
    for (const engine::AtlasSprite& sprite : (*sheet)->Sprites()) {
        // Checked before the name is joined to the folder: path's operator/ drops the left side
        // when the right side is absolute, and ".." would lead out of the output folder.
        if (!IsSafeFileName(sprite.name)) {
            engine::Log::Error("sprite export: sprite name '" + sprite.name + "' in '" + SpritePath +
                               "' is no plain file name; skipped");
            continue;
        }
        auto page = pages.find(sprite.page);
        if (page == pages.end()) {
            const std::string path = PagePath(SpritePath, sprite.page);
            // Failed reads are stored too, so a bad page is loaded and reported once, however many
            // sprites lie on it.
            page = pages.emplace(sprite.page, engine::Texture2D::FromAsset(ResourceManager::Instance().LoadBuiltIn(
                                                  path, AssetBundleType::Texture)))
                       .first;
            if (!page->second) engine::Log::Error("sprite export: cannot read the page '" + path + "'");
        }
        // The error was already logged when the page was first looked up, so its other sprites are
        // passed over silently.
        if (!page->second) continue;
        // The crop clips to the page, so a sprite that is partly outside is still written, only
        // smaller: x 200 and width 100 on a page 256 wide give 56 columns. No value comes back
        // only when nothing of the rectangle is left.
        const auto cropped = Texture2DExtensions::CropTexture(*page->second, sprite.x, sprite.y, sprite.width,
                                                              sprite.height);
        if (!cropped) {
            engine::Log::Error("sprite export: sprite '" + sprite.name + "' lies outside its page; skipped");
            continue;
        }
        const std::string png = cropped->EncodeToPNG();
        const std::filesystem::path file = folder / (sprite.name + ".png");
        // The span only views the bytes of `png`, so the string has to stay alive until FileSave
        // returns.
        if (png.empty() || !FileFactory::FileSave(file, std::as_bytes(std::span(png.data(), png.size())))) {
            engine::Log::Error("sprite export: cannot write '" + file.string() + "'");
            continue;
        }
        ++written;
    }
    engine::Log::Info("sprite export: " + std::to_string(written) + " sprites of '" + SpritePath + "' written to " +
                      folder.string());
    return written;
}
