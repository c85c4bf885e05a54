// AtlasSpriteSource: the renderer's sprites, cut from the pages of the atlases the game has loaded.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/SpriteSource.h"

namespace engine {
class Texture2D;
}

/// Answers "<Atlas>/<sprite>" (the name an image shows an atlas sprite by) with the sprite's rectangle of its
/// page, the atlas loaded into the atlas cache when it is not there yet; anything else is left to the renderer's
/// own placeholder. A page
/// is read once (from the atlas's bundle beside its index, else the built-in resources) and kept. Main thread.
class AtlasSpriteSource final : public engine::ISpriteSource {
public:
    AtlasSpriteSource();
    ~AtlasSpriteSource() override;

    std::optional<engine::SpriteImage> Find(std::string_view name) const override;
    /// Changes when the atlas cache takes another atlas.
    uint64_t Version() const override;

private:
    /// The decoded page, or null when it cannot be read (remembered, so it is not read again).
    const engine::Texture2D* Page(const std::string& atlas, const std::string& page) const;

    mutable std::map<std::string, std::unique_ptr<engine::Texture2D>, std::less<>> _pages;
};
