// One physics step with 1, 50 and 200 walking bodies on a line and a battle crowd of 51 (without and with teams),
// beside a plain all-pairs loop; allocations per step.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "tests/support/CountingAllocator.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int WARM_UP_STEPS = 200;
constexpr uint32_t HIT_TARGETS = 23;

/// One circle as both sides see it.
struct Circle {
    int body;
    float radius;
    engine::Vector2 offset;
    uint32_t category;
    uint32_t mask;
    uint32_t group = 0;
    /// The one side this circle pairs with; 0 for any.
    uint32_t targetSide = 0;
};

/// Bodies, their circles and where they stand at each step.
struct Scene {
    const char* name = "";
    int bodies = 0;
    std::vector<Circle> circles;
    float (*x)(int body, long step) = nullptr;
    /// Every second step one body's last circle is removed and made again, as a search circle comes and goes.
    bool remakes = false;
    /// Each body's side; empty for none.
    std::vector<uint32_t> sides{};

    float X(int body, long step) const { return x(body, step); }
    uint32_t Side(int body) const { return sides.empty() ? 0 : sides[size_t(body)]; }
    /// The circle made again after step `t`, or -1.
    int Remade(long t) const {
        if (!remakes || t % 2 != 0) return -1;
        const int body = int((t / 2) % bodies);
        for (int c = int(circles.size()) - 1; c >= 0; --c)
            if (circles[size_t(c)].body == body) return c;
        return -1;
    }
};

/// The line of actors: every body has a hit circle; every other one also searches with a wide circle. Each walks
/// back and forth of 120 units about its place, out of phase with its neighbours, so overlaps begin and end
/// every few steps.
Scene Line(int count) {
    Scene scene{"line", count, {}, [](int i, long t) {
        const long phase = (t + 7L * i) % 40;
        return float(i * 80 + 3 * (phase < 20 ? phase : 40 - phase) - 30);
    }};
    for (int i = 0; i < count; ++i) {
        const uint32_t category = i % 2 ? 2u : 1u;
        scene.circles.push_back({i, 50, {0, 50}, category, engine::ALL_CATEGORIES});
        if (i % 2 == 0) scene.circles.push_back({i, 200, {0, 150}, category, HIT_TARGETS});
    }
    return scene;
}

/// A stage battle: one player and 50 monsters, two to a place 40 units apart, all shuffling a few units every
/// step. Every body has a hit circle that looks for nothing and a search circle that looks for players and
/// monsters; the search circles share a group, as the game's do, and one is made again every second step.
Scene Crowd() {
    Scene scene{"crowd", 51, {}, [](int i, long t) {
        const long phase = (t + 5L * i) % 8;
        return float(300 + 40 * (i % 25) + 2 * (phase < 4 ? phase : 8 - phase));
    }};
    scene.remakes = true;
    for (int i = 0; i < scene.bodies; ++i) {
        const uint32_t category = i == 0 ? 2u : 4u;
        scene.circles.push_back({i, 40, {0, 40}, category, 0});
        scene.circles.push_back({i, 150, {0, 150}, category, 6, 1});
    }
    return scene;
}

/// The same battle with teams as the stage has them: the player on one side, the monsters on the other, and each
/// search circle pairing only with the other side's bodies.
Scene Teams() {
    Scene scene = Crowd();
    scene.name = "teams";
    for (int i = 0; i < scene.bodies; ++i) scene.sides.push_back(i == 0 ? 1u : 2u);
    for (Circle& c : scene.circles)
        if (c.group == 1) c.targetSide = c.body == 0 ? 2u : 1u;
    return scene;
}

class Counter : public engine::BeginOverlapListener, public engine::EndOverlapListener {
public:
    long begins = 0;
    long ends = 0;
    void OnBeginOverlap(engine::PhysicsWorld&, engine::ShapeId, engine::ShapeId) override { ++begins; }
    void OnEndOverlap(engine::PhysicsWorld&, engine::ShapeId, engine::ShapeId) override { ++ends; }
};

struct Figures {
    double microsPerStep = 0;
    long begins = 0;  // pairs begun in the measured steps
    long ends = 0;
    double allocationsPerStep = 0;
};

Figures RunWorld(const Scene& scene, long steps) {
    engine::PhysicsWorld world;
    Counter counter;
    world.SetEndListener(&counter);
    std::vector<engine::BodyId> bodies;
    for (int i = 0; i < scene.bodies; ++i)
        bodies.push_back(world.CreateBody({.position = {scene.X(i, 0), 0}, .side = scene.Side(i)}));
    std::vector<engine::ShapeId> shapes;
    const auto make = [&](const Circle& c) {
        return world.AddCircle(bodies[size_t(c.body)], {.radius = c.radius, .offset = c.offset,
                                                        .category = c.category, .mask = c.mask, .group = c.group,
                                                        .targetSide = c.targetSide, .listener = &counter});
    };
    for (const Circle& c : scene.circles) shapes.push_back(make(c));
    long t = 0;
    const auto step = [&] {
        ++t;
        for (int i = 0; i < scene.bodies; ++i) world.SetTransform(bodies[size_t(i)], {scene.X(i, t), 0}, 0);
        world.Step();
        if (const int c = scene.Remade(t); c >= 0) {
            world.RemoveShape(shapes[size_t(c)]);
            shapes[size_t(c)] = make(scene.circles[size_t(c)]);
        }
    };
    for (int i = 0; i < WARM_UP_STEPS; ++i) step();
    counter = {};
    const size_t allocationsBefore = bench::allocations;
    const auto start = Clock::now();
    for (long i = 0; i < steps; ++i) step();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // Each begun pair is heard twice when both shapes listen, as every shape here does.
    return {seconds * 1e6 / double(steps), counter.begins / 2, counter.ends,
            double(bench::allocations - allocationsBefore) / double(steps)};
}

/// The peer: every pair tested every step, the pair's state kept in a matrix and compared with the last step's.
/// Scenes without sides run the plain loop, untouched by the side test.
template <bool SIDED>
Figures RunAllPairsOf(const Scene& scene, long steps) {
    const size_t n = scene.circles.size();
    std::vector<double> x(n), y(n);
    std::vector<unsigned char> before(n * n, 0), now(n * n, 0);
    std::vector<float> bodyX(size_t(scene.bodies));
    std::vector<uint32_t> side(n);
    for (size_t s = 0; s < n; ++s) side[s] = scene.Side(scene.circles[s].body);
    Figures figures;
    long t = 0;
    const auto step = [&] {
        ++t;
        for (int i = 0; i < scene.bodies; ++i) bodyX[size_t(i)] = scene.X(i, t);
        for (size_t s = 0; s < n; ++s) {
            const Circle& c = scene.circles[s];
            x[s] = bodyX[size_t(c.body)] + c.offset.x;
            y[s] = c.offset.y;
        }
        for (size_t a = 0; a < n; ++a) {
            const Circle& ca = scene.circles[a];
            for (size_t b = a + 1; b < n; ++b) {
                const Circle& cb = scene.circles[b];
                bool touching = false;
                if (ca.body != cb.body && ((ca.mask & cb.category) || (cb.mask & ca.category)) &&
                    (ca.group == 0 || ca.group != cb.group)) {
                    const double dx = x[a] - x[b], dy = y[a] - y[b];
                    const double reach = double(ca.radius) + double(cb.radius);
                    touching = dx * dx + dy * dy <= reach * reach;
                }
                if constexpr (SIDED)
                    touching = touching && (ca.targetSide == 0 || ca.targetSide == side[b]) &&
                               (cb.targetSide == 0 || cb.targetSide == side[a]);
                unsigned char& was = before[a * n + b];
                if (touching && !was) ++figures.begins;
                if (!touching && was) ++figures.ends;
                now[a * n + b] = touching;
            }
        }
        before.swap(now);
        // A circle made again ends its overlaps at once and begins them anew at the next step.
        if (const int c = scene.Remade(t); c >= 0)
            for (size_t o = 0; o < n; ++o) {
                unsigned char& pair = before[std::min(size_t(c), o) * n + std::max(size_t(c), o)];
                if (pair) ++figures.ends;
                pair = 0;
            }
    };
    for (int i = 0; i < WARM_UP_STEPS; ++i) step();
    figures.begins = figures.ends = 0;
    const size_t allocationsBefore = bench::allocations;
    const auto start = Clock::now();
    for (long i = 0; i < steps; ++i) step();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    figures.microsPerStep = seconds * 1e6 / double(steps);
    figures.allocationsPerStep = double(bench::allocations - allocationsBefore) / double(steps);
    return figures;
}

Figures RunAllPairs(const Scene& scene, long steps) {
    return scene.sides.empty() ? RunAllPairsOf<false>(scene, steps) : RunAllPairsOf<true>(scene, steps);
}

} // namespace

int main(int argc, char** argv) {
    bench::countingAllocations = true;
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::printf("physics_step: µs per step (best of %d runs), sweep and prune on x vs a plain all-pairs loop\n", runs);
    std::printf("%6s %7s %7s %13s | %14s %11s %7s | %16s\n", "scene", "bodies", "shapes", "changes/step",
                "sweep+prune", "all pairs", "ratio", "allocations/step");
    bool allMatch = true;
    std::vector<Scene> scenes{Line(1), Line(50), Line(200), Crowd(), Teams()};
    for (const Scene& scene : scenes) {
        const long steps = scene.bodies >= 200 ? 5000 : 20000;
        Figures ours, peer;
        ours.microsPerStep = peer.microsPerStep = 1e30;
        for (int r = 0; r < runs; ++r) {
            const Figures o = RunWorld(scene, steps);
            const Figures p = RunAllPairs(scene, steps);
            if (o.microsPerStep < ours.microsPerStep) ours = o;
            if (p.microsPerStep < peer.microsPerStep) peer = p;
        }
        const bool match = ours.begins == peer.begins && ours.ends == peer.ends;
        allMatch = allMatch && match;
        std::printf("%6s %7d %7zu %13.2f | %14.3f %11.3f %6.2fx | %16.2f%s\n", scene.name, scene.bodies,
                    scene.circles.size(),
                    double(ours.begins + ours.ends) / double(steps), ours.microsPerStep, peer.microsPerStep,
                    ours.microsPerStep / peer.microsPerStep, ours.allocationsPerStep,
                    match ? "" : "   (begun/ended pairs differ from the peer's)");
    }
    std::printf("physics_step: ratio = sweep and prune / all pairs (below 1 is faster); begun and ended pairs %s\n",
                allMatch ? "match the peer's" : "DIFFER from the peer's");
    return allMatch ? 0 : 1;
}
