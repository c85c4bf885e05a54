// The hand-filled sprite source.
#include "engine/render/SpriteSource.h"

namespace engine {

bool MemorySpriteSource::Add(std::string name, int width, int height, std::vector<uint8_t> rgba) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return false;
    SpriteImage image;
    image.width = width;
    image.height = height;
    image.rgba = std::move(rgba);
    images_[std::move(name)] = std::move(image);
    ++version_;
    return true;
}

void MemorySpriteSource::AddFile(std::string name, std::string pngPath) {
    SpriteImage image;
    image.pngPath = std::move(pngPath);
    images_[std::move(name)] = std::move(image);
    ++version_;
}

void MemorySpriteSource::Remove(std::string_view name) {
    auto it = images_.find(name);
    if (it == images_.end()) return;
    images_.erase(it);
    ++version_;
}

std::optional<SpriteImage> MemorySpriteSource::Find(std::string_view name) const {
    auto it = images_.find(name);
    if (it == images_.end()) return std::nullopt;
    return it->second;
}

} // namespace engine
