// The hand-filled sprite source.
#include "engine/render/SpriteSource.h"

namespace engine {

// Keeps images by name and raises a version with each change, so a caller that cached a lookup can
// tell when to ask again.
bool MemorySpriteSource::Add(std::string name, int width, int height, std::vector<uint8_t> rgba) {
    // A 2 x 3 image needs 24 bytes. Widening before multiplying keeps large sizes from overflowing
    // int.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return false;
    SpriteImage image;
    image.width = width;
    image.height = height;
    image.rgba = std::move(rgba);
    _images[std::move(name)] = std::move(image);
    ++_version;
    return true;
}

void MemorySpriteSource::AddFile(std::string name, std::string pngPath) {
    SpriteImage image;
    image.pngPath = std::move(pngPath);
    _images[std::move(name)] = std::move(image);
    ++_version;
}

void MemorySpriteSource::Remove(std::string_view name) {
    auto it = _images.find(name);
    // An unknown name leaves the version alone, so cached lookups stay valid.
    if (it == _images.end()) return;
    _images.erase(it);
    ++_version;
}

std::optional<SpriteImage> MemorySpriteSource::Find(std::string_view name) const {
    auto it = _images.find(name);
    if (it == _images.end()) return std::nullopt;
    // Returns a copy, pixels included, which later changes to the map do not touch.
    return it->second;
}

} // namespace engine
