// Helpers of the render tests: an offscreen renderer, pixel reads, ink statistics, temporary folders.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/render/SdlRenderer.h"

namespace render_test {

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
};

/// The last frame of an offscreen renderer, read once.
class Frame {
public:
    Frame(engine::SdlRenderer& renderer)
        : width_(renderer.Width()), height_(renderer.Height()), pixels_(renderer.ReadPixels()) {}
    Rgba At(int x, int y) const {
        size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]};
    }
    /// Pixels of `area` whose colour differs from `background` by more than `tolerance` in any channel.
    int CountDiffering(engine::Rect area, Rgba background, int tolerance = 24) const {
        int count = 0;
        for (int y = static_cast<int>(area.y); y < static_cast<int>(area.yMax()); ++y)
            for (int x = static_cast<int>(area.x); x < static_cast<int>(area.xMax()); ++x) {
                Rgba p = At(x, y);
                if (std::abs(p.r - background.r) > tolerance || std::abs(p.g - background.g) > tolerance ||
                    std::abs(p.b - background.b) > tolerance)
                    ++count;
            }
        return count;
    }
    /// Leftmost and rightmost columns of `area` holding a differing pixel; {-1, -1} when none.
    std::pair<int, int> InkColumns(engine::Rect area, Rgba background) const {
        int lo = -1, hi = -1;
        for (int x = static_cast<int>(area.x); x < static_cast<int>(area.xMax()); ++x)
            if (CountDiffering({static_cast<float>(x), area.y, 1, area.height}, background) > 0) {
                if (lo < 0) lo = x;
                hi = x;
            }
        return {lo, hi};
    }
    bool Empty() const { return pixels_.empty(); }
    const std::vector<uint8_t>& Pixels() const { return pixels_; }

private:
    int width_, height_;
    std::vector<uint8_t> pixels_;
};

inline std::unique_ptr<engine::SdlRenderer> Offscreen(int width, int height, engine::RendererOptions options = {}) {
    options.installTextMeasurer = false;
    auto r = engine::SdlRenderer::OpenOffscreen(width, height, std::move(options));
    EXPECT_TRUE(r);
    return r;
}

/// A folder of its own under the system's temporary folder, removed with its contents.
class TempDir {
public:
    TempDir() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() / ("render-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

} // namespace render_test
