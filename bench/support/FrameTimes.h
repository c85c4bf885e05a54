// FrameTimes: the figures the screen benchmarks print for a run of frames (mean, median and p99 milliseconds), and
// their peer: the 500-widget window of the window benchmark drawn offscreen on the same machine at the same time.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/render/SdlRenderer.h"
#include "engine/render/SpriteSource.h"
#include "tests/support/ListWindowFixture.h"

namespace bench {

using FrameClock = std::chrono::steady_clock;

inline double MillisecondsSince(FrameClock::time_point start) {
    return std::chrono::duration<double, std::milli>(FrameClock::now() - start).count();
}

struct FrameFigures {
    double meanMs = 0, medianMs = 0, p99Ms = 0;
};

/// Mean, median and 99th percentile of `ms` (sorted in place); zeros for none.
inline FrameFigures Summarise(std::vector<double>& ms) {
    FrameFigures f;
    if (ms.empty()) return f;
    for (double v : ms) f.meanMs += v;
    f.meanMs /= static_cast<double>(ms.size());
    std::sort(ms.begin(), ms.end());
    f.medianMs = ms[ms.size() / 2];
    f.p99Ms = ms[std::min(ms.size() - 1, static_cast<size_t>(static_cast<double>(ms.size()) * 0.99))];
    return f;
}

/// The peer of a screen: the 500-widget list window of bench/render_window.cpp, drawn offscreen at `width` x
/// `height`. Each Sample() adds `frames` timed draws; a benchmark samples before and after its screens, so the
/// peer sees the same load they did.
class WindowPeer {
public:
    WindowPeer(int width, int height) : _list(list_window::Build(500, false)) {
        list_window::AddSprites(_sprites);
        engine::RendererOptions options;
        options.sprites = &_sprites;
        options.installTextMeasurer = false;
        _renderer = engine::SdlRenderer::OpenOffscreen(width, height, options);
        if (_renderer) _renderer->Draw(_list); // textures and text runs made once, as in a running game
    }
    bool Ok() const { return _renderer != nullptr; }
    void Sample(int frames) {
        if (!_renderer) return;
        for (int i = 0; i < frames; ++i) {
            const auto start = FrameClock::now();
            _renderer->Draw(_list);
            _ms.push_back(MillisecondsSince(start));
        }
    }
    /// The median of every draw sampled so far.
    double MedianMs() const {
        std::vector<double> ms = _ms;
        return Summarise(ms).medianMs;
    }

private:
    engine::MemorySpriteSource _sprites;
    engine::DrawList _list;
    std::unique_ptr<engine::SdlRenderer> _renderer;
    std::vector<double> _ms;
};

/// FNV-1a of the last frame's RGBA bytes: the same picture gives the same hash, run after run.
inline uint64_t PixelHash(engine::SdlRenderer& renderer) {
    uint64_t h = 14695981039346656037ull;
    for (uint8_t b : renderer.ReadPixels()) h = (h ^ b) * 1099511628211ull;
    return h;
}

/// " | goal at 60 fps: median 16 ms (x of it), p99 25 ms (y of it) | 500-widget window median w ms, ratio r" for a
/// screen's figures.
inline void PrintBesideGoalAndPeer(const FrameFigures& f, double peerMedianMs) {
    std::printf(" | goal at 60 fps: median 16 ms (%.2f of it), p99 25 ms (%.2f of it) | 500-widget window median "
                "%.3f ms, ratio %.2fx",
                f.medianMs / 16.0, f.p99Ms / 25.0, peerMedianMs, peerMedianMs > 0 ? f.medianMs / peerMedianMs : 0.0);
}

} // namespace bench
