// The component questions the draw walk asks of every node of a window (its canvas, group, rect transform, masks
// and graphics), answered by the scene objects' typed index beside the same questions answered by casting each
// component in turn, as lookups were made before the index: nanoseconds a node each and their ratio, in
// alternating windows, the median and range of the ratios printed.
//
// Usage: bench_scene_lookup [nodes (2000)] [pairs of windows (7)]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/LoadAverage.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"

namespace {

using Clock = std::chrono::steady_clock;

/// The old lookup: the transform, then every component, each cast.
template <class T>
T* CastScan(const engine::SceneObject& o) {
    if (auto* t = dynamic_cast<T*>(&o.GetTransform())) return t;
    for (size_t i = 0; i < o.ComponentCount(); ++i) {
        if (auto* t = dynamic_cast<T*>(o.ComponentAt(i))) return t;
    }
    return nullptr;
}

/// What the draw walk asks of one node, through the index.
size_t AskIndexed(const engine::SceneObject& o) {
    size_t found = 0;
    found += o.GetComponent<engine::Canvas>() != nullptr;
    found += o.GetComponent<engine::CanvasGroup>() != nullptr;
    found += o.GetComponent<engine::RectTransform>() != nullptr;
    found += o.GetComponent<engine::SoftMask>() != nullptr;
    found += o.GetComponent<engine::Mask>() != nullptr;
    found += o.GetComponent<engine::RectMask>() != nullptr;
    o.ForEachComponent<engine::Graphic>([&](const engine::Graphic&) { ++found; });
    return found;
}

/// The same questions, each component cast.
size_t AskByCast(const engine::SceneObject& o) {
    size_t found = 0;
    found += CastScan<engine::Canvas>(o) != nullptr;
    found += CastScan<engine::CanvasGroup>(o) != nullptr;
    found += CastScan<engine::RectTransform>(o) != nullptr;
    found += CastScan<engine::SoftMask>(o) != nullptr;
    found += CastScan<engine::Mask>(o) != nullptr;
    found += CastScan<engine::RectMask>(o) != nullptr;
    for (size_t i = 0; i < o.ComponentCount(); ++i) found += dynamic_cast<engine::Graphic*>(o.ComponentAt(i)) != nullptr;
    return found;
}

/// Nanoseconds a node of `ask` over the nodes, for about `seconds`.
template <class Ask>
double NanosPerNode(const std::vector<engine::SceneObject*>& nodes, double seconds, Ask ask, size_t& sink) {
    const auto start = Clock::now();
    const auto end = start + std::chrono::duration<double>(seconds);
    auto now = start;
    long walks = 0;
    while (now < end) {
        for (int i = 0; i < 20; ++i) {
            for (const engine::SceneObject* o : nodes) sink += ask(*o);
        }
        walks += 20;
        now = Clock::now();
    }
    return std::chrono::duration<double, std::nano>(now - start).count() / static_cast<double>(walks) /
           static_cast<double>(nodes.size());
}

} // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::max(10, std::atoi(argv[1])) : 2000;
    const int pairs = argc > 2 ? std::max(3, std::atoi(argv[2])) : 7;
    engine::Log::SetConsoleLevel(engine::LogType::Warning);
    engine::testing::TestDriver driver;

    // A window's mix: panels with an image, rows with an image and a layout element, masked lists, groups, and a
    // nested canvas now and then; every node a rect transform.
    engine::SceneObject* root = engine::SceneObject::Create("Window");
    root->AddComponent<engine::RectTransform>();
    root->AddComponent<engine::Canvas>();
    std::vector<engine::SceneObject*> nodes{root};
    for (int i = 1; i < count; ++i) {
        engine::SceneObject* parent = nodes[static_cast<size_t>((i - 1) / 4)];
        engine::SceneObject* o = engine::SceneObject::Create("node" + std::to_string(i), parent);
        o->AddComponent<engine::RectTransform>();
        switch (i % 8) {
        case 0: o->AddComponent<engine::CanvasGroup>(); break;
        case 1:
        case 2:
        case 3: o->AddComponent<engine::Image>(); break;
        case 4:
            o->AddComponent<engine::Image>();
            o->AddComponent<engine::LayoutElement>();
            break;
        case 5:
            o->AddComponent<engine::Image>();
            o->AddComponent<engine::Mask>();
            break;
        case 6: o->AddComponent<engine::RectMask>(); break;
        default: if (i % 64 == 7) o->AddComponent<engine::Canvas>(); break;
        }
        nodes.push_back(o);
    }

    size_t sink = 0;
    size_t indexed = 0, cast = 0;
    for (const engine::SceneObject* o : nodes) {
        indexed += AskIndexed(*o);
        cast += AskByCast(*o);
    }
    if (indexed != cast) {
        std::fprintf(stderr, "scene_lookup: the index found %zu components, the casts %zu\n", indexed, cast);
        return 1;
    }
    std::printf("scene_lookup: %zu nodes, %zu components found a walk; %d pairs of 0.5 s windows, index then casts; "
                "load average %s\n",
                nodes.size(), indexed, pairs, bench::LoadAverage().c_str());
    std::vector<double> ratios, index, casts;
    for (int i = 0; i < pairs; ++i) {
        index.push_back(NanosPerNode(nodes, 0.5, AskIndexed, sink));
        casts.push_back(NanosPerNode(nodes, 0.5, AskByCast, sink));
        ratios.push_back(casts.back() / index.back());
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    };
    std::sort(ratios.begin(), ratios.end());
    std::printf("scene_lookup: index %.1f ns a node, casts %.1f ns a node (medians) | ratio casts / index: median "
                "%.2fx, range %.2f to %.2f | load average %s\n",
                median(index), median(casts), median(ratios), ratios.front(), ratios.back(), bench::LoadAverage().c_str());
    benchmark::DoNotOptimize(sink);
    return 0;
}
