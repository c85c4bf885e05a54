// Physics world: report order, pair rules, kept overlaps, enabling, removal, and changes made inside reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <functional>
#include <limits>
#include <numbers>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/physics/PhysicsWorld.h"

using namespace engine;

namespace {

/// Writes every report as "B own other" or "E first second", with the shapes' names, and runs an optional hook.
class ContactRecorder : public BeginOverlapListener, public EndOverlapListener {
public:
    // Lines stand in the order the reports arrived. A line is added before its hook runs, so a
    // hook that changes the world or throws still leaves its own report here, in front of whatever
    // it causes.
    std::vector<std::string> trace;
    std::function<void(PhysicsWorld&, ShapeId, ShapeId)> onBegin;
    std::function<void(PhysicsWorld&, ShapeId, ShapeId)> onEnd;

    // Reads the shape's user data as a pointer to std::string, so every shape that reaches a
    // recorder must carry such a pointer or none. A null one reads as "?". The string must outlive
    // the last report that names the shape.
    static std::string Name(PhysicsWorld& world, ShapeId shape) {
        auto* name = static_cast<std::string*>(world.UserData(shape));
        return name ? *name : "?";
    }
    void OnBeginOverlap(PhysicsWorld& world, ShapeId own, ShapeId other) override {
        trace.push_back("B " + Name(world, own) + " " + Name(world, other));
        if (onBegin) onBegin(world, own, other);
    }
    void OnEndOverlap(PhysicsWorld& world, ShapeId first, ShapeId second) override {
        trace.push_back("E " + Name(world, first) + " " + Name(world, second));
        if (onEnd) onEnd(world, first, second);
    }
    // Hands the lines over and leaves the trace empty, so each expectation covers just what was
    // reported since the call before. A test that leaves out a Take finds the older lines in its
    // next comparison.
    std::vector<std::string> Take() { return std::exchange(trace, {}); }
};

using Trace = std::vector<std::string>;

/// A world whose shapes are named and all report to one recorder.
class Stage {
public:
    // Begins reach the recorder through the listener each shape is given, ends through this one
    // listener of the world. That is why a new pair writes two B lines, one from each shape's
    // view, while an ended pair writes a single E line.
    Stage() { world.SetEndListener(&recorder); }

    /// A body at (x, y) with one circle named `name`.
    BodyId Actor(const std::string& name, float x, float radius = 50, float y = 0) {
        // The radius comes before y in the parameters, so Actor("above", 0, 10, 100) is a circle
        // of radius 10 at (0, 100), not one of radius 100.
        const BodyId body = world.CreateBody({.position = {x, y}});
        Circle(body, name, radius);
        return body;
    }
    // The defaults make a plain circle: category 1, a mask that accepts all, no group and no
    // target side. The tests for groups and sides pass the later arguments by position, so a new
    // parameter belongs at the end.
    ShapeId Circle(BodyId body, const std::string& name, float radius, Vector2 offset = {},
                   uint32_t category = 1, uint32_t mask = ALL_CATEGORIES, uint32_t group = 0,
                   uint32_t targetSide = 0) {
        // The shape keeps the address of this element as its user data. Growing a deque at its end
        // leaves its elements where they are; in a vector the strings would move and the addresses
        // held by earlier shapes would dangle.
        names.push_back(name);
        return world.AddCircle(body, {.radius = radius, .offset = offset, .category = category, .mask = mask,
                                      .group = group, .targetSide = targetSide, .userData = &names.back(),
                                      .listener = &recorder});
    }
    // Keeps the body's y but sets its angle back to 0, so a body whose shapes depend on a turn has
    // to be moved with SetTransform instead.
    void MoveTo(BodyId body, float x) { world.SetTransform(body, {x, world.Position(body).y}, 0); }

    // Nothing is taken out of this list, so an end report can still name a shape that is being
    // removed. Members are destroyed in reverse order, so the world goes first, while the recorder
    // and the names it points to still exist.
    std::deque<std::string> names;
    ContactRecorder recorder;
    PhysicsWorld world;
};

// The test framework builds a fresh fixture for each test, so each starts with an empty world, an
// empty trace and no hooks. Being a Stage itself, the fixture can be handed to helpers that take
// one.
class Physics : public ::testing::Test, public Stage {};

/// The same draws from the same seed on every run: `next(below)` is a number from 0 to below - 1.
class SeededDraws {
public:
    explicit SeededDraws(uint32_t seed) : _seed(seed) {}
    // The multiplication wraps at 32 bits, which unsigned arithmetic defines. The low 8 bits are
    // dropped because the low bits of such a sequence repeat after short periods. `below` must not
    // be 0, since it divides.
    uint32_t operator()(uint32_t below) {
        _seed = _seed * 1664525u + 1013904223u;
        return (_seed >> 8) % below;
    }

private:
    uint32_t _seed;
};

// ---- order ----

TEST_F(Physics, ReportsFollowTheMakingOrderOfShapesNotTheirSlotsOrPlaces) {
    // Slots freed first, so later shapes reuse earlier slots; the last shape made stands leftmost.
    world.RemoveBody(Actor("gone1", -9000));
    world.RemoveBody(Actor("gone2", -9000));
    const BodyId a = Actor("a", 100);
    const BodyId b = Actor("b", 150);
    const BodyId c = Actor("c", 60);
    world.Step();
    // With a reach of 50 + 50 = 100, all three pairs hold: a and b are 50 apart, a and c 40, b and
    // c 90. In each pair the shape made earlier hears first, although c stands leftmost.
    EXPECT_EQ(recorder.Take(), (Trace{"B a b", "B b a", "B a c", "B c a", "B b c", "B c b"}));

    // In one step: a leaves b and c and meets d, made after them. Ends come first, then begins, each in pair order.
    const BodyId d = Actor("d", 1000);
    // At 960, a is 40 from d and 810 from b. The pair of b and c is untouched by the move, so it
    // must be missing from the next trace.
    MoveTo(a, 960);
    world.Step();
    EXPECT_EQ(recorder.Take(), (Trace{"E a b", "E a c", "B a d", "B d a"}));
    (void)b, (void)c, (void)d;
}

TEST_F(Physics, ACrowdInOnePlaceIsReportedPairByPairInMakingOrder) {
    // Every second body is removed before the step, so the survivors' making order has gaps and reused slots.
    std::vector<BodyId> bodies;
    // The bodies stand at x 0, 1 or 2 with radius 50, so each overlaps all others and place cannot
    // decide the order. Nine shapes survive, giving 9 * 8 / 2 = 36 pairs and 72 lines.
    for (int i = 0; i < 12; ++i) bodies.push_back(Actor("m" + std::to_string(i), float(i % 3)));
    for (int i = 1; i < 12; i += 2) world.RemoveBody(bodies[size_t(i)]);
    for (int i = 12; i < 15; ++i) Actor("m" + std::to_string(i), 0);
    world.Step();
    Trace expected;
    const std::vector<int> alive = {0, 2, 4, 6, 8, 10, 12, 13, 14};
    for (size_t a = 0; a < alive.size(); ++a)
        for (size_t b = a + 1; b < alive.size(); ++b) {
            const std::string first = "m" + std::to_string(alive[a]), second = "m" + std::to_string(alive[b]);
            expected.push_back("B " + first + " " + second);
            expected.push_back("B " + second + " " + first);
        }
    EXPECT_EQ(recorder.Take(), expected);
}

TEST_F(Physics, TheSameHistoryGivesTheSameReportsInAFreshWorld) {
    auto run = [](Stage& t) {
        std::vector<BodyId> bodies;
        // Takes the places out of the making order: shapes 0, 1, 2 and 3 start at x 0, 160, 320
        // and 40. Several share a place too, as there are twelve bodies and eleven possible
        // starts.
        for (int i = 0; i < 12; ++i) bodies.push_back(t.Actor("n" + std::to_string(i), float((i * 37) % 11) * 40));
        for (int tick = 0; tick < 20; ++tick) {
            for (size_t i = 0; i < bodies.size(); ++i)
                t.MoveTo(bodies[i], float((i * 37 + tick * (i % 3 + 1) * 13) % 500));
            if (tick == 7) t.world.RemoveBody(bodies[3]);
            // The body went at tick 7, so the moves of ticks 8 and 9 go through a handle that is
            // no longer valid. From here on the same entry drives the new body, whose shape is the
            // youngest although its index is 3.
            if (tick == 9) bodies[3] = t.Actor("late", 250);
            t.world.Step();
        }
        return t.recorder.Take();
    };
    Stage first;
    Stage second;
    const Trace once = run(first);
    // Two empty traces would be equal as well, so this asks for enough reports to make the
    // comparison mean something.
    EXPECT_GT(once.size(), 40u);
    EXPECT_EQ(once, run(second));
}

TEST_F(Physics, AWideWorldAndACrowdedOneReportInTheSameMakingOrder) {
    // Hundreds of shapes in small groups far apart: few pairs among many shapes, then the groups are dealt anew so
    // that many pairs end and begin among the same shapes. The expected reports come from testing every pair.
    constexpr int kShapes = 700;
    // 11 shares no factor with 233 or 117, so shapes are dealt evenly and neighbours in making
    // order land in different groups. With 233 groups, shape 1 goes to group 11 and shape 22 to
    // 242 % 233 = 9.
    const auto groupAt = [](int shape, int groups) { return (shape * 11) % groups; };
    std::vector<BodyId> bodies;
    const auto place = [&](int groups) {
        for (int i = 0; i < kShapes; ++i)
            MoveTo(bodies[size_t(i)], float(groupAt(i, groups) * 1000 + (i % 3) * 10));
    };
    // All bodies are made at x = 0, where every pair would overlap. They are placed before the
    // first step, so that state is not reported.
    for (int i = 0; i < kShapes; ++i) bodies.push_back(Actor("s" + std::to_string(i), 0));
    // Visiting a < b in rising order gives the pairs in making order, which is the order the world
    // has to report them in. For 700 shapes this tests 700 * 699 / 2 = 244650 pairs.
    const auto pairs = [&](int groups, bool sameGroup) {
        std::vector<std::pair<int, int>> out;
        for (int a = 0; a < kShapes; ++a)
            for (int b = a + 1; b < kShapes; ++b)
                if ((groupAt(a, groups) == groupAt(b, groups)) == sameGroup) out.emplace_back(a, b);
        return out;
    };
    const auto name = [](int shape) { return "s" + std::to_string(shape); };

    // Groups stand 1000 apart while their members spread over at most 20, against a reach of 100.
    // So two shapes overlap exactly when they share a group. 700 shapes in 233 groups give 232
    // groups of three and one of four: 702 pairs, 1404 lines.
    place(233);
    world.Step();
    Trace expected;
    for (auto [a, b] : pairs(233, true)) {
        expected.push_back("B " + name(a) + " " + name(b));
        expected.push_back("B " + name(b) + " " + name(a));
    }
    EXPECT_GT(expected.size(), 1000u);
    EXPECT_EQ(recorder.Take(), expected);

    // Members of one old group differ by 233, 466 or 699 in number, none a multiple of 117, so no
    // pair survives the new deal. All 702 pairs end and 115 * 15 + 2 * 10 = 1745 begin, which
    // makes 702 + 3490 lines.
    place(117);
    world.Step();
    expected.clear();
    for (auto [a, b] : pairs(233, true))
        if (groupAt(a, 117) != groupAt(b, 117)) expected.push_back("E " + name(a) + " " + name(b));
    for (auto [a, b] : pairs(117, true))
        if (groupAt(a, 233) != groupAt(b, 233)) {
            expected.push_back("B " + name(a) + " " + name(b));
            expected.push_back("B " + name(b) + " " + name(a));
        }
    EXPECT_GT(expected.size(), 2000u);
    EXPECT_EQ(recorder.Take(), expected);
    EXPECT_EQ(world.ContactCount(), pairs(117, true).size());
}

// ---- pair rules ----

struct PairCase {
    const char* name;
    Vector2 at;         // second body's position; the first stands at (0, 0) with radius 50 and no offset
    float radius;       // second circle's radius
    Vector2 offset;     // second circle's offset
    float angle;        // second body's angle
    uint32_t firstCategory, firstMask, secondCategory, secondMask;
    bool overlap;
};

// Keeps the case tables below on short rows.
constexpr uint32_t ALL = ALL_CATEGORIES;
// The reach is 50 + 30 = 80 and touching counts as overlapping. In the turned case the offset (0,
// 150) rotated by -pi/2 becomes (150, 0), which puts the circle at (70, 0), inside the reach.
// Unturned it stands at (-80, 150), 170 away. For the masks it is enough that one of the two
// accepts the other's category.
const PairCase PAIR_CASES[] = {
    {"touching circles overlap", {80, 0}, 30, {}, 0, 1, ALL, 2, ALL, true},
    {"one unit apart they do not", {81, 0}, 30, {}, 0, 1, ALL, 2, ALL, false},
    {"diagonal within reach", {48, 64}, 30, {}, 0, 1, ALL, 2, ALL, true},   // distance 80
    {"diagonal out of reach", {49, 64}, 30, {}, 0, 1, ALL, 2, ALL, false},
    {"same x but far apart in y", {0, 200}, 30, {}, 0, 1, ALL, 2, ALL, false},
    {"the offset places the circle out of reach", {0, 0}, 30, {0, 150}, 0, 1, ALL, 2, ALL, false},
    {"the angle turns the offset into reach", {-80, 0}, 30, {0, 150}, -std::numbers::pi_v<float> / 2, 1, ALL, 2,
     ALL, true},
    {"without the angle the same offset stays out", {-80, 0}, 30, {0, 150}, 0, 1, ALL, 2, ALL, false},
    {"only the first mask accepts", {20, 0}, 30, {}, 0, 1, 2, 2, 4, true},
    {"only the second mask accepts", {20, 0}, 30, {}, 0, 1, 4, 2, 1, true},
    {"neither mask accepts", {20, 0}, 30, {}, 0, 1, 4, 2, 8, false},
    {"a mask of nothing on both", {20, 0}, 30, {}, 0, 1, 0, 2, 0, false},
    {"a non-finite place overlaps nothing", {std::numeric_limits<float>::quiet_NaN(), 0}, 30, {}, 0, 1, ALL, 2, ALL,
     false},
};

TEST_F(Physics, PairsOverlapByDiscsAndEitherMask) {
    for (const PairCase& c : PAIR_CASES) {
        SCOPED_TRACE(c.name);
        PhysicsWorld w;
        ContactRecorder r;
        std::string first = "first", second = "second";
        const BodyId a = w.CreateBody({});
        w.AddCircle(a, {.radius = 50, .category = c.firstCategory, .mask = c.firstMask, .userData = &first,
                        .listener = &r});
        const BodyId b = w.CreateBody({.position = c.at, .angle = c.angle});
        w.AddCircle(b, {.radius = c.radius, .offset = c.offset, .category = c.secondCategory, .mask = c.secondMask,
                        .userData = &second, .listener = &r});
        w.Step();
        // Both listeners hear a pair even when only one of the masks accepted the other, so an
        // overlapping case always expects two lines.
        EXPECT_EQ(r.Take(), (c.overlap ? Trace{"B first second", "B second first"} : Trace{}));
        EXPECT_EQ(w.ContactCount(), c.overlap ? 1u : 0u);
    }
}

// 0 means no group, so two shapes with 0 may pair, while two with the same other number may not.
// Both circles are given category 1, so in these rows a mask of 1 accepts the other shape and a
// mask of 0 accepts nothing.
struct GroupCase {
    const char* name;
    uint32_t firstGroup, firstMask, secondGroup, secondMask;
    bool overlap;
};

TEST_F(Physics, ShapesOfOneNonZeroGroupNeverPairWhateverTheirMasks) {
    const GroupCase cases[] = {
        {"one group keeps its shapes apart", 3, ALL, 3, ALL, false},
        {"two groups pair", 3, ALL, 4, ALL, true},
        {"a group and no group pair", 3, ALL, 0, ALL, true},
        {"no group on either side pairs", 0, ALL, 0, ALL, true},
        {"a shape that accepts nothing is found by a grouped one that accepts it", 3, 1, 0, 0, true},
        {"a grouped shape that accepts nothing is found by one that accepts it", 3, 0, 0, 1, true},
        {"two shapes that accept nothing never pair, grouped or not", 3, 0, 4, 0, false},
    };
    for (const GroupCase& c : cases) {
        SCOPED_TRACE(c.name);
        Stage t;
        t.Circle(t.world.CreateBody({}), "first", 50, {}, 1, c.firstMask, c.firstGroup);
        t.Circle(t.world.CreateBody({.position = {30, 0}}), "second", 50, {}, 1, c.secondMask, c.secondGroup);
        t.world.Step();
        EXPECT_EQ(t.recorder.Take(), (c.overlap ? Trace{"B first second", "B second first"} : Trace{}));
        EXPECT_EQ(t.world.ContactCount(), c.overlap ? 1u : 0u);
    }
}

// Sides work more strictly than masks: where one accepting mask is enough, every target side named
// must match. With sides 1 and 2, targets 2 and 1 pair, but targets 2 and 2 do not, because the
// second asks for a body on side 2 and the first stands on 1.
struct SideCase {
    const char* name;
    uint32_t firstSide, firstTarget, secondSide, secondTarget;
    bool overlap;
    // Defaults let most rows give just the sides. The last two rows fill them in to show that a
    // matching side overrides neither the masks nor a shared group.
    uint32_t firstMask = ALL, secondMask = ALL, firstGroup = 0, secondGroup = 0;
};

TEST_F(Physics, AShapeNamingATargetSidePairsOnlyWithBodiesOnThatSide) {
    const SideCase cases[] = {
        {"no sides at all", 0, 0, 0, 0, true},
        {"sides alone keep nothing apart", 1, 0, 2, 0, true},
        {"a target side meets a body on it", 1, 2, 2, 0, true},
        {"a target side may be the shape's own side", 1, 1, 1, 0, true},
        {"a target side keeps off a body on another side", 1, 2, 1, 0, false},
        {"a target side keeps off a body on no side", 1, 2, 0, 0, false},
        {"two target sides that name each other's sides", 1, 2, 2, 1, true},
        {"the second's target side is not the first's side", 1, 2, 2, 2, false},
        {"the second alone names a side, the first's", 3, 0, 1, 3, true},
        {"the second alone names a side, not the first's", 3, 0, 1, 2, false},
        {"the side still needs a mask that accepts", 1, 2, 2, 0, false, 0, 0},
        {"the side still keeps one group apart", 1, 2, 2, 0, false, ALL, ALL, 5, 5},
    };
    for (const SideCase& c : cases) {
        SCOPED_TRACE(c.name);
        Stage t;
        const ShapeId first = t.Circle(t.world.CreateBody({.side = c.firstSide}), "first", 50, {}, 1, c.firstMask,
                                       c.firstGroup, c.firstTarget);
        t.Circle(t.world.CreateBody({.position = {30, 0}, .side = c.secondSide}), "second", 50, {}, 1, c.secondMask,
                 c.secondGroup, c.secondTarget);
        t.world.Step();
        EXPECT_EQ(t.recorder.Take(), (c.overlap ? Trace{"B first second", "B second first"} : Trace{}));
        EXPECT_EQ(t.world.ContactCount(), c.overlap ? 1u : 0u);
        EXPECT_EQ(t.world.TargetSide(first), c.firstTarget);
        EXPECT_EQ(t.world.Side(t.world.BodyOf(first)), c.firstSide);
    }
}

TEST_F(Physics, ASideChangedWhileOverlappingEndsThePairAtTheNextStepAndBackBeginsItAgain) {
    const BodyId searcher = world.CreateBody({.side = 2});
    // The search has radius 200 and group 1 and looks for side 1. The two bodies it finds stand at
    // 100 and -100 with radius 50, so they are 200 apart and make no pair with each other.
    Circle(searcher, "search", 200, {}, 1, ALL, 1, 1);
    const BodyId near = world.CreateBody({.position = {100, 0}, .side = 1});
    Circle(near, "near", 50);
    const BodyId far = world.CreateBody({.position = {-100, 0}, .side = 1});
    Circle(far, "far", 50);
    world.Step();
    EXPECT_EQ(recorder.Take(), (Trace{"B search near", "B near search", "B search far", "B far search"}));

    world.SetSide(near, 2);
    EXPECT_EQ(recorder.Take(), Trace{}) << "like a move, a side change waits for the step";
    EXPECT_EQ(world.ContactCount(), 2u);
    world.Step();
    EXPECT_EQ(recorder.Take(), Trace{"E search near"});
    EXPECT_EQ(world.ContactCount(), 1u);

    // Put back from inside a report: it takes part from the step after.
    recorder.onEnd = [&](PhysicsWorld& w, ShapeId, ShapeId) { w.SetSide(near, 1); };
    // Side 0 is not the side the search names, so the coming step ends this pair. That end report
    // is what fires the hook above and puts `near` back on side 1, too late for the begins of the
    // same step.
    world.SetSide(far, 0);
    world.Step();
    EXPECT_EQ(recorder.Take(), Trace{"E search far"});
    // Cleared so that a later end report cannot set the side again.
    recorder.onEnd = nullptr;
    EXPECT_EQ(world.Side(near), 1u);
    world.Step();
    EXPECT_EQ(recorder.Take(), (Trace{"B search near", "B near search"}));
    world.Step();
    EXPECT_EQ(recorder.Take(), Trace{});
}

/// What a step reports when the pairs `held` before it become `now`: the ended pairs in pair order, then both
/// begins of each new pair; `name` names a pair's shape.
template <class Pair, class Name>
Trace StepReports(const std::vector<Pair>& held, const std::vector<Pair>& now, Name name) {
    // The output follows the order of the two lists, so both must already be in pair order. A pair
    // found in both lists gives no line, because an overlap that goes on is not reported again.
    Trace expected;
    for (const Pair& p : held)
        if (std::find(now.begin(), now.end(), p) == now.end())
            expected.push_back("E " + name(p.first) + " " + name(p.second));
    for (const Pair& p : now)
        if (std::find(held.begin(), held.end(), p) == held.end()) {
            expected.push_back("B " + name(p.first) + " " + name(p.second));
            expected.push_back("B " + name(p.second) + " " + name(p.first));
        }
    return expected;
}

/// Takes the pairs of shape `gone` out of `held`, giving the ends its removal reports: in pair order.
template <class Pair, class Name>
Trace TakeEnds(std::vector<Pair>& held, const typename Pair::first_type& gone, Name name) {
    Trace ends;
    std::vector<Pair> kept;
    for (const Pair& p : held) {
        if (p.first == gone || p.second == gone)
            ends.push_back("E " + name(p.first) + " " + name(p.second));
        else
            kept.push_back(p);
    }
    // `held` must lose these pairs here. The world has reported their ends already, and
    // StepReports would otherwise expect them a second time at the next step.
    held = kept;
    return ends;
}

/// Shapes of every kind of lane (grouped, accepting nothing, plain; with `sides`, also on sides and naming target
/// sides, while bodies change side now and then) walk about one place, some bodies go and others come; each
/// step's reports are checked against every pair tested on its own.
void CheckACrowdAgainstEveryPair(Stage& t, bool sides) {
    PhysicsWorld& world = t.world;
    ContactRecorder& recorder = t.recorder;
    // Walkers stay in the list after their body is removed and are just marked as not live, since
    // the shapes refer to them by index.
    struct Walker {
        BodyId id;
        int x = 0;
        uint32_t side = 0;
        bool live = true;
    };
    struct Model {
        std::string name;
        size_t walker = 0;
        int offsetY = 0;
        int radius = 0;
        uint32_t category = 0, mask = 0, group = 0, targetSide = 0;
    };
    SeededDraws next(12345u);
    std::vector<Walker> walkers;
    // A shape's index here is its place in the making order, so pairs of indices compare the same
    // way as the world's pairs. Shapes of removed bodies stay in the list to keep the numbers
    // fixed.
    std::vector<Model> shapes; // in making order
    const auto make = [&] {
        const int x = int(next(600));
        const uint32_t side = sides ? next(3) : 0;
        walkers.push_back({world.CreateBody({.position = {float(x), 0}, .side = side}), x, side});
        const int circles = 1 + int(next(2));
        for (int k = 0; k < circles; ++k) {
            const uint32_t masks[] = {0, ALL, 1, 2};
            const uint32_t groups[] = {0, 0, 1, 2};
            // A braced list evaluates its parts from left to right, so the draws come in a fixed
            // order. They give an offset of 0 or 100, a radius from 10 to 119, a category of 1, 2
            // or 4, and one of the listed masks and groups, half of which are no group.
            Model m{"s" + std::to_string(shapes.size()), walkers.size() - 1, int(next(2)) * 100, 10 + int(next(110)),
                    1u << next(3), masks[next(4)], groups[next(4)]};
            // Half of the shapes name no target side, the others side 1 or 2. Without `sides` no
            // number is drawn here, so the two crowds also differ in everything drawn afterwards.
            if (sides) m.targetSide = next(2) == 0 ? 0 : 1 + next(2);
            t.Circle(walkers.back().id, m.name, float(m.radius), {0, float(m.offsetY)}, m.category, m.mask, m.group,
                     m.targetSide);
            shapes.push_back(m);
        }
    };
    // The rules of a pair written out one by one, independent of how the world searches. The order
    // of the tests does not affect the result; each one alone is enough to refuse the pair.
    const auto overlap = [&](const Model& a, const Model& b) {
        const Walker& wa = walkers[a.walker];
        const Walker& wb = walkers[b.walker];
        if (!wa.live || !wb.live || a.walker == b.walker) return false;
        if (a.group != 0 && a.group == b.group) return false;
        if ((a.mask & b.category) == 0 && (b.mask & a.category) == 0) return false;
        if (a.targetSide != 0 && a.targetSide != wb.side) return false;
        if (b.targetSide != 0 && b.targetSide != wa.side) return false;
        // Positions, offsets and radii are whole numbers, so these squares are exact and a
        // touching pair is decided without rounding. For dx 60, dy 100 and radii summing to 117,
        // 13600 <= 13689 makes a pair.
        const double dx = double(wa.x) - double(wb.x), dy = double(a.offsetY) - double(b.offsetY);
        const double reach = double(a.radius) + double(b.radius);
        return dx * dx + dy * dy <= reach * reach;
    };
    using Pairs = std::vector<std::pair<size_t, size_t>>;
    const auto pairs = [&] {
        Pairs out;
        for (size_t a = 0; a < shapes.size(); ++a)
            for (size_t b = a + 1; b < shapes.size(); ++b)
                if (overlap(shapes[a], shapes[b])) out.emplace_back(a, b);
        return out;
    };
    const auto end = [&](std::pair<size_t, size_t> p) {
        return "E " + shapes[p.first].name + " " + shapes[p.second].name;
    };

    for (int i = 0; i < 40; ++i) make();
    Pairs held;
    size_t reports = 0;
    for (int step = 0; step < 30; ++step) {
        if (step % 6 == 5) {
            // A body picked at random goes: its pairs end at once, in pair order; another is made.
            Walker& gone = walkers[next(uint32_t(walkers.size()))];
            // The draw may hit a walker that has already gone. Then nothing is removed, but a new
            // body is still made, so the crowd can grow.
            if (gone.live) {
                Trace ends;
                Pairs kept;
                for (auto p : held) {
                    if (&walkers[shapes[p.first].walker] == &gone || &walkers[shapes[p.second].walker] == &gone)
                        ends.push_back(end(p));
                    else
                        kept.push_back(p);
                }
                world.RemoveBody(gone.id);
                gone.live = false;
                held = kept;
                EXPECT_EQ(recorder.Take(), ends) << "removal before step " << step;
            }
            // Adding to `walkers` may move its elements, so the reference `gone` must not be used
            // after this call.
            make();
        }
        if (sides && step % 4 == 2) {
            // Nothing is reported until the step: the pairs the new side forbids end there, those it allows begin.
            Walker& moved = walkers[next(uint32_t(walkers.size()))];
            // Adds 1 or 2 modulo 3, so the side is sure to change: from 2 it goes to 0 or 1. For a
            // body that is gone just the model changes, which does no harm because overlap()
            // checks `live` first.
            moved.side = (moved.side + 1 + next(2)) % 3;
            world.SetSide(moved.id, moved.side);
            EXPECT_EQ(world.Side(moved.id), moved.live ? moved.side : 0u);
            EXPECT_EQ(recorder.Take(), Trace{});
        }
        for (Walker& w : walkers) {
            if (!w.live) continue;
            w.x = std::clamp(w.x + int(next(61)) - 30, 0, 600);
            world.SetTransform(w.id, {float(w.x), 0}, 0);
        }
        // Must come after the moves and before the step: these are the places the step will see.
        // `held` still describes the step before, apart from the pairs a removal has taken out.
        const Pairs now = pairs();
        const Trace expected = StepReports(held, now, [&](size_t shape) { return shapes[shape].name; });
        world.Step();
        reports += expected.size();
        EXPECT_EQ(recorder.Take(), expected) << "step " << step;
        EXPECT_EQ(world.ContactCount(), now.size()) << "step " << step;
        held = now;
    }
    EXPECT_GT(reports, 150u) << "the crowd changes enough to test something";
}

TEST_F(Physics, ACrowdOfMixedGroupsAndMasksReportsWhatTestingEveryPairGives) {
    CheckACrowdAgainstEveryPair(*this, false);
}

TEST_F(Physics, ACrowdOnSidesWithTargetSidesReportsWhatTestingEveryPairGives) {
    CheckACrowdAgainstEveryPair(*this, true);
}

/// A crowd searched now and then, as a battle's: `walkers` bodies whose circles accept nothing, on two sides, and
/// searches that name a side and come and go (up to `searches` at once, `added` more each searching step).
/// Between searches the bodies walk, go and come again (in slots freed since), change side and are switched off
/// and on (with `switchCircles`, their circles too, off and on again before the next step); whenever searches are
/// there, each step reports what testing every live pair gives.
struct SearchedCrowd {
    // The defaults describe the small crowd used by the first test; the cases with larger crowds
    // override all five values by name.
    int walkers = 30;
    size_t searches = 3;
    size_t added = 1;
    bool switchCircles = false;
    uint32_t seed = 4242u;
};

void CheckASearchedCrowdAgainstEveryPair(Stage& t, const SearchedCrowd& c) {
    PhysicsWorld& world = t.world;
    ContactRecorder& recorder = t.recorder;
    struct Walker {
        BodyId id;
        ShapeId circle;
        int serial = 0;
        int x = 0;
        uint32_t side = 1;
        bool live = true;
        bool enabled = true;
    };
    struct Search {
        ShapeId id;
        int serial = 0;
        int x = 0;
        int radius = 0;
        uint32_t targetSide = 1;
    };
    SeededDraws next(c.seed);
    // Shapes are numbered in making order, which is the pairs' order too.
    std::vector<std::string> serials;
    const auto name = [&](int serial) { return serials[size_t(serial)]; };
    std::vector<Walker> walkers;
    const auto make = [&] {
        Walker w;
        w.serial = int(serials.size());
        serials.push_back("w" + std::to_string(w.serial));
        w.x = int(next(2000));
        w.side = 1 + next(2);
        w.id = world.CreateBody({.position = {float(w.x), 0}, .side = w.side});
        // The mask of 0 accepts nothing, so walkers make no pairs among themselves. They pair when
        // a search accepts their category 1 and names their side.
        w.circle = t.Circle(w.id, serials.back(), 40, {}, 1, 0);
        walkers.push_back(w);
    };
    std::vector<Search> searches;
    // All searches hang on this one body, and shapes of one body do not pair. It stays at the
    // origin unturned, so a search's offset is also its place in the world.
    const BodyId searcher = world.CreateBody({.side = 3});
    using Pairs = std::vector<std::pair<int, int>>;
    Pairs held;
    const auto endsOf = [&](int serial) { return TakeEnds(held, serial, name); };
    for (int i = 0; i < c.walkers; ++i) make();
    size_t reports = 0;
    for (int step = 0; step < 120; ++step) {
        // Steps 7, 8 and 9 of every ten add searches; the other seven each take one away. With at
        // most 9 searches, steps 10 to 16 leave 2 standing, so a new round can start while old
        // searches are still there.
        const bool searching = step % 10 >= 7;
        for (size_t k = 0; searching && k < c.added && searches.size() < c.searches; ++k) {
            // The serial is read before the name is pushed, so it is the index the name is about
            // to get. Walkers and searches share this numbering, which makes a smaller serial mean
            // made earlier, whichever kind it is.
            Search s{{}, int(serials.size()), int(next(2000)), 100 + int(next(300)), 1 + next(2)};
            serials.push_back("s" + std::to_string(s.serial));
            s.id = t.Circle(searcher, serials.back(), float(s.radius), {float(s.x), 0}, 1, ALL, 1, s.targetSide);
            searches.push_back(s);
        }
        if (!searching && !searches.empty()) {
            // Taken from the model before the removal. The newest search goes first, and its
            // remaining pairs with walkers are expected to end at once rather than at the step.
            const Trace ends = endsOf(searches.back().serial);
            world.RemoveShape(searches.back().id);
            searches.pop_back();
            ASSERT_EQ(recorder.Take(), ends) << "search removed before step " << step;
        }
        Walker& changed = walkers[next(uint32_t(walkers.size()))];
        // 0 removes the walker, 1 changes its side, 2 switches its body, 3 does nothing and 4
        // switches its circle off and on. A walker that is gone gets 3, and 4 is drawn just when
        // `switchCircles` is set.
        const uint32_t change = changed.live ? next(c.switchCircles ? 5 : 4) : 3;
        if (change == 0) {
            const Trace ends = endsOf(changed.serial);
            world.RemoveBody(changed.id);
            changed.live = false;
            ASSERT_EQ(recorder.Take(), ends) << "walker removed before step " << step;
            // Must stay last in this branch: it may move the elements of `walkers`, after which
            // `changed` refers to nothing.
            make();
        } else if (change == 1) {
            // Swaps 1 and 2. No ends are expected here, because a side change waits for the step;
            // the comparison below picks them up.
            changed.side = 3 - changed.side;
            world.SetSide(changed.id, changed.side);
        } else if (change == 2) {
            // Switching off ends the held pairs at once, while switching on reports nothing until
            // the step, hence the empty trace for that case.
            changed.enabled = !changed.enabled;
            const Trace ends = changed.enabled ? Trace{} : endsOf(changed.serial);
            world.SetEnabled(changed.id, changed.enabled);
            ASSERT_EQ(recorder.Take(), ends) << "walker switched before step " << step;
        } else if (change == 4) {
            // Off and on again: what it held ends now, and what holds at the step begins anew.
            const Trace ends = endsOf(changed.serial);
            world.SetShapeEnabled(changed.circle, false);
            world.SetShapeEnabled(changed.circle, true);
            ASSERT_EQ(recorder.Take(), ends) << "circle switched before step " << step;
        }
        for (Walker& w : walkers) {
            if (!w.live) continue;
            w.x = std::clamp(w.x + int(next(81)) - 40, 0, 2000);
            world.SetTransform(w.id, {float(w.x), 0}, 0);
        }
        // Walkers have radius 40 and stand on the same line as the searches, so the test is the
        // distance along x against 40 + radius. A walker made after a search has the larger serial
        // and must come second, which min and max take care of.
        Pairs now;
        for (const Walker& w : walkers)
            for (const Search& s : searches)
                if (w.live && w.enabled && w.side == s.targetSide && std::abs(w.x - s.x) <= 40 + s.radius)
                    now.emplace_back(std::min(w.serial, s.serial), std::max(w.serial, s.serial));
        // The loops go walker by walker, which is not pair order once a walker is younger than a
        // search. Sorting by first and then second serial restores the making order the reports
        // follow.
        std::sort(now.begin(), now.end());
        const Trace expected = StepReports(held, now, name);
        world.Step();
        reports += expected.size();
        // A failed ASSERT leaves the function, so the first step that differs ends the run instead
        // of dragging a wrong `held` through the steps after it. ASSERT needs a function that
        // returns void, as this one does.
        ASSERT_EQ(recorder.Take(), expected) << "step " << step;
        ASSERT_EQ(world.ContactCount(), now.size()) << "step " << step;
        held = now;
    }
    EXPECT_GT(reports, 100u) << "the searches find enough to test something";
}

TEST_F(Physics, BodiesNobodySearchesForBetweenSearchesAreFoundWhereTheyStandWhenASearchComes) {
    CheckASearchedCrowdAgainstEveryPair(*this, {});
}

TEST_F(Physics, ALargeCrowdSearchedByAFewOrByManyReportsWhatTestingEveryPairGives) {
    // Crowds on a side far larger than the searches looking for them, by one search or a few (tried where each
    // body stands) or by many (sorted and swept), the count crossing between the two from step to step.
    const SearchedCrowd cases[] = {
        {.walkers = 160, .searches = 1, .added = 1, .switchCircles = true, .seed = 11u},
        {.walkers = 120, .searches = 3, .added = 1, .switchCircles = true, .seed = 29u},
        {.walkers = 120, .searches = 9, .added = 4, .switchCircles = true, .seed = 57u},
    };
    for (const SearchedCrowd& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.walkers << " walkers, " << c.searches << " searches");
        // A stage of its own for each case. In the fixture's world the crowd of the case before
        // would still be standing and take part.
        Stage stage;
        CheckASearchedCrowdAgainstEveryPair(stage, c);
    }
}

TEST_F(Physics, PairsHeldWhileShapesComeAndGoManyTimesKeepTheirStateAndOrder) {
    // One body stays while the others are removed, oldest first, and made again, hundreds of times: the empty
    // places left behind are packed away again and again, and no held pair is lost or reported twice.
    const BodyId keeper = Actor("keeper", 0);
    std::deque<std::pair<BodyId, std::string>> crowd;
    int made = 0;
    const auto join = [&] {
        const std::string name = "c" + std::to_string(made++);
        // Places run from 0 to 4 with radius 50, so every body overlaps all the others, the keeper
        // included. The name is kept beside the handle because the expected reports are built from
        // it.
        crowd.emplace_back(Actor(name, float(made % 5)), name);
    };
    for (int i = 0; i < 20; ++i) join();
    world.Step();
    recorder.Take();
    for (int round = 0; round < 300; ++round) {
        // A copy, not a reference: the element is popped on the next line while its handle and
        // name are still needed.
        const auto [gone, goneName] = crowd.front();
        crowd.pop_front();
        world.RemoveBody(gone);
        // The keeper is older than the removed body, which in turn is older than the rest of the
        // crowd. So it is named second in the first line and first in all the others.
        Trace ends{"E keeper " + goneName};
        for (const auto& [body, name] : crowd) ends.push_back("E " + goneName + " " + name);
        ASSERT_EQ(recorder.Take(), ends) << "round " << round;

        join();
        world.Step();
        const std::string& fresh = crowd.back().second;
        // The newest shape is second in every pair, and the partners follow in making order: the
        // keeper, then the crowd from oldest to newest.
        Trace begins{"B keeper " + fresh, "B " + fresh + " keeper"};
        for (size_t i = 0; i + 1 < crowd.size(); ++i) {
            begins.push_back("B " + crowd[i].second + " " + fresh);
            begins.push_back("B " + fresh + " " + crowd[i].second);
        }
        ASSERT_EQ(recorder.Take(), begins) << "round " << round;
        // The keeper and 20 others all overlap, so 210 pairs hold after every step, however many
        // have come and gone.
        ASSERT_EQ(world.ContactCount(), 21u * 20u / 2u);
    }
    (void)keeper;
}

TEST_F(Physics, ShapesOfOneBodyNeverPairAndAShapeWithoutListenerHearsNothing) {
    const BodyId a = Actor("hit", 0);
    Circle(a, "detect", 300, {0, 150});
    const BodyId b = world.CreateBody({.position = {40, 0}});
    // Done by hand because Circle() would attach the recorder as listener. The name is still
    // needed, since the other shapes' reports print it.
    names.push_back("quiet");
    world.AddCircle(b, {.radius = 10, .userData = &names.back()});
    world.Step();
    // The two circles of the first body overlap each other but make no pair. The quiet one is
    // found by both, at 40 and about 155 away, yet no line has it as the owner.
    EXPECT_EQ(recorder.Take(), (Trace{"B hit quiet", "B detect quiet"}));
}

// ---- kept overlaps ----

TEST_F(Physics, AnOverlapIsReportedOnceWhileItHoldsAndAgainAfterLeavingAndComingBack) {
    const BodyId a = Actor("a", 0);
    const BodyId b = Actor("b", 60);
    for (int tick = 0; tick < 10; ++tick) {
        // The distance grows from 60 to 69, well within the reach of 100, so ten steps give one
        // begin.
        MoveTo(b, 60.0f + float(tick));
        world.Step();
    }
    EXPECT_EQ(recorder.Take(), (Trace{"B a b", "B b a"}));
    // 500 is out of reach and 99 just within it. The second step at 99 adds nothing, which shows
    // that the returned pair is kept again.
    MoveTo(b, 500);
    world.Step();
    MoveTo(b, 99);
    world.Step();
    world.Step();
    EXPECT_EQ(recorder.Take(), (Trace{"E a b", "B a b", "B b a"}));
    (void)a;
}

// ---- enabling ----

TEST_F(Physics, DisablingEndsOverlapsAtOnceAndEnablingReReportsThemAtTheNextStep) {
    const BodyId area = Actor("area", 0, 200);
    Actor("x", 100);
    Actor("y", -150);
    world.Step();
    recorder.Take();

    world.SetEnabled(area, false);
    EXPECT_EQ(recorder.Take(), (Trace{"E area x", "E area y"}));
    EXPECT_FALSE(world.IsEnabled(area));
    world.Step();
    EXPECT_EQ(recorder.Take(), Trace{});

    world.SetEnabled(area, true);
    EXPECT_EQ(recorder.Take(), Trace{});
    world.Step();
    EXPECT_EQ(recorder.Take(), (Trace{"B area x", "B x area", "B area y", "B y area"}));
}

TEST_F(Physics, SwitchingOffAndOnBetweenStepsReReportsEveryoneInside) {
    const BodyId area = Actor("area", 0, 200);
    Actor("x", 100);
    world.Step();
    recorder.Take();
    // The end comes from this call and the two begins from the step. Without the end, a listener
    // that counts who is inside would count x twice.
    world.SetEnabled(area, false);
    world.SetEnabled(area, true);
    world.Step();
    EXPECT_EQ(recorder.Take(), (Trace{"E area x", "B area x", "B x area"}));
}

TEST_F(Physics, SwitchingOnAndOffBetweenStepsReportsNothing) {
    const BodyId area = world.CreateBody({.enabled = false});
    Circle(area, "area", 200);
    Actor("x", 100);
    world.Step();
    // No step lies between the two calls, so the area held nothing that could end, and it is off
    // again when the step looks for pairs.
    world.SetEnabled(area, true);
    world.SetEnabled(area, false);
    world.Step();
    EXPECT_EQ(recorder.Take(), Trace{});
    world.SetEnabled(area, true);
    world.Step();
    EXPECT_EQ(recorder.Take(), (Trace{"B area x", "B x area"}));
}

TEST_F(Physics, AShapeSwitchedOffEndsItsOverlapsAtOnceAndBackOnIsReportedAnewInItsMakingOrder) {
    const BodyId searcher = world.CreateBody({.position = {0, 0}});
    const ShapeId body = Circle(searcher, "body", 10);
    const ShapeId search = Circle(searcher, "search", 200);
    Actor("x", 100);
    Actor("y", -150);
    world.Step();
    // Of the searcher's two circles just the one of radius 200 reaches the others; the small one
    // reaches 10 + 50 = 60, and x stands at 100.
    EXPECT_EQ(recorder.Take(), (Trace{"B search x", "B x search", "B search y", "B y search"}));

    world.SetShapeEnabled(search, false);
    EXPECT_EQ(recorder.Take(), (Trace{"E search x", "E search y"}));
    EXPECT_FALSE(world.IsShapeEnabled(search));
    EXPECT_TRUE(world.IsShapeEnabled(body)) << "its body's other shape stays on";
    EXPECT_EQ(world.ShapeCount(), 4u) << "kept on its body";
    world.Step();
    // Switching the body off and on does not bring back a shape switched off on its own.
    world.SetEnabled(searcher, false);
    world.SetEnabled(searcher, true);
    world.Step();
    EXPECT_EQ(recorder.Take(), Trace{});

    // A shape made since comes after it in the making order, whatever came and went meanwhile.
    Actor("z", 230);
    // The shape keeps the place in the making order it got when it was made. That is why it is
    // named before z below, although z was there before it came back on.
    world.SetShapeEnabled(search, true);
    EXPECT_EQ(recorder.Take(), Trace{}) << "nothing is reported before the next step";
    world.Step();
    EXPECT_EQ(recorder.Take(), (Trace{"B search x", "B x search", "B search y", "B y search", "B search z",
                                      "B z search"}));
    EXPECT_EQ(world.ContactCount(), 3u);

    // Off and on between two steps: every pair is ended and begun again, as for a body.
    world.SetShapeEnabled(search, false);
    world.SetShapeEnabled(search, true);
    world.Step();
    EXPECT_EQ(recorder.Take(), (Trace{"E search x", "E search y", "E search z", "B search x", "B x search",
                                      "B search y", "B y search", "B search z", "B z search"}));
    // On and off between two steps: nothing.
    world.SetShapeEnabled(search, false);
    // Throws away the three ends of this switch, which were checked above, so that what follows
    // starts from an empty trace.
    recorder.Take();
    world.SetShapeEnabled(search, true);
    world.SetShapeEnabled(search, false);
    world.Step();
    EXPECT_EQ(recorder.Take(), Trace{});
    EXPECT_EQ(world.ContactCount(), 0u);
}

TEST_F(Physics, AShapeSwitchedOffWhileItsLaneHasNothingToPairWithStaysOutWhenPartnersCome) {
    // A search (one group, naming side 2) whose only enemy goes: its lane is left as it was from then on. Switched
    // off there, it must not come back with the next enemy.
    const BodyId searcher = world.CreateBody({.position = {0, 0}, .side = 1});
    const ShapeId search = Circle(searcher, "search", 200, {}, 1, ALL_CATEGORIES, 7, 2);
    const BodyId enemy = world.CreateBody({.position = {100, 0}, .side = 2});
    Circle(enemy, "enemy", 50);
    world.Step();
    EXPECT_EQ(recorder.Take(), (Trace{"B search enemy", "B enemy search"}));
    world.RemoveBody(enemy);
    recorder.Take();
    // This step runs with no body left on side 2, which is the state the case needs before the
    // search is switched off.
    world.Step();
    world.SetShapeEnabled(search, false);
    world.Step();
    const BodyId next = world.CreateBody({.position = {120, 0}, .side = 2});
    Circle(next, "next", 50);
    // Two steps, so that a search coming back one step late would be seen as well.
    world.Step();
    world.Step();
    EXPECT_EQ(recorder.Take(), Trace{});
    world.SetShapeEnabled(search, true);
    world.Step();
    EXPECT_EQ(recorder.Take(), (Trace{"B search next", "B next search"}));
    EXPECT_EQ(world.ContactCount(), 1u) << "one proxy of it, however it came and went";
}

TEST_F(Physics, AShapeSwitchedInsideAReportChangesOnceTheReportsAreOver) {
    const BodyId searcher = world.CreateBody({.position = {0, 0}});
    const ShapeId search = Circle(searcher, "search", 200);
    Actor("x", 100);
    Actor("y", -150);
    recorder.onBegin = [&](PhysicsWorld& w, ShapeId own, ShapeId) {
        // The hook runs for every begin, and the search owns two of them, so the same switch is
        // asked for twice. The trace still shows one end per pair.
        if (!(own == search)) return;
        w.SetShapeEnabled(search, false);
        EXPECT_TRUE(w.IsShapeEnabled(search)) << "not yet";
    };
    world.Step();
    // All begins of the step are reported first, even those of the shape to be switched off; the
    // change and its two ends follow them.
    EXPECT_EQ(recorder.Take(), (Trace{"B search x", "B x search", "B search y", "B y search", "E search x",
                                      "E search y"}));
    EXPECT_FALSE(world.IsShapeEnabled(search));
    recorder.onBegin = nullptr;
    world.Step();
    EXPECT_EQ(recorder.Take(), Trace{});
    // A handle of a removed shape changes nothing.
    world.RemoveShape(search);
    world.SetShapeEnabled(search, true);
    world.Step();
    EXPECT_EQ(recorder.Take(), Trace{});
    EXPECT_FALSE(world.IsShapeEnabled(search));
}

// ---- removal and handles ----

TEST_F(Physics, RemovingAShapeOrABodyEndsItsOverlapsAtOnce) {
    const BodyId a = Actor("hit", 0);
    const ShapeId detect = Circle(a, "detect", 300, {0, 150});
    const BodyId b = Actor("b", 100);
    world.Step();
    recorder.Take();

    world.RemoveShape(detect);
    EXPECT_EQ(recorder.Take(), (Trace{"E detect b"}));
    EXPECT_FALSE(world.IsValid(detect));
    world.Step();
    EXPECT_EQ(recorder.Take(), Trace{});
    // The first circle still touches b: they are 100 apart with radii 50 and 50. Removing one
    // shape leaves the pairs of its body's other shapes alone.
    EXPECT_EQ(world.ContactCount(), 1u);

    world.RemoveBody(b);
    EXPECT_EQ(recorder.Take(), (Trace{"E hit b"}));
    EXPECT_FALSE(world.IsValid(b));
    EXPECT_EQ(world.BodyCount(), 1u);
    EXPECT_EQ(world.ShapeCount(), 1u);
    EXPECT_EQ(world.ContactCount(), 0u);
}

TEST_F(Physics, HandlesOfRemovedThingsStayInvalidWhenTheirSlotsAreReused) {
    const BodyId old = world.CreateBody({.userData = 5});
    const ShapeId oldShape = Circle(old, "old", 50);
    world.RemoveBody(old);
    const BodyId fresh = Actor("fresh", 0);
    // The case needs the slot to be reused. With equal indices, something else in the handle has
    // to tell the old body from the new one.
    EXPECT_EQ(fresh.index, old.index);
    EXPECT_FALSE(world.IsValid(old));
    EXPECT_FALSE(world.IsValid(oldShape));
    EXPECT_FALSE(world.BodyOf(oldShape));
    // Calls through an old handle must change nothing. Had this one gone by the slot alone, it
    // could have removed the circle of `fresh`, and the count would be 0.
    world.RemoveShape(oldShape);
    EXPECT_EQ(world.ShapeCount(), 1u);
    EXPECT_EQ(world.UserData(old), 0u);
    world.RemoveBody(old);
    world.SetEnabled(old, false);
    EXPECT_TRUE(world.IsValid(fresh));
    EXPECT_TRUE(world.IsEnabled(fresh));
    EXPECT_FALSE(world.AddCircle(old, {.radius = 10}));
}

// A swept shape keeps its radius and offset from one step to the next and takes only its body's place afresh.
TEST_F(Physics, AShapeMadeInTheSlotOfOneRemovedSinceTheLastStepIsSweptAsItself) {
    const BodyId left = world.CreateBody({});
    const ShapeId big = Circle(left, "big", 100);
    Actor("other", 100, 10);
    world.Step();
    ASSERT_EQ(recorder.Take(), (Trace{"B big other", "B other big"}));
    world.RemoveShape(big);
    ASSERT_EQ(recorder.Take(), (Trace{"E big other"}));
    const ShapeId small = Circle(left, "small", 10);
    // ASSERT, because without the reused slot the rest would pass without testing what it is meant
    // to.
    ASSERT_EQ(small.index, big.index) << "the fixture needs the slot reused";
    world.Step();
    EXPECT_EQ(recorder.Take(), Trace{}) << "a radius of 10 does not reach 100 away";
    EXPECT_EQ(world.ContactCount(), 0u);
    // 15 apart against a reach of 10 + 10 = 20, so this time they meet. The new shape comes second
    // although it sits in the slot of a shape older than the other.
    MoveTo(left, 85);
    world.Step();
    EXPECT_EQ(recorder.Take(), (Trace{"B other small", "B small other"})) << "made after the other, so second";
}

TEST_F(Physics, SearchesComingAndGoingInManySlotsBetweenStepsReportWhatTestingEveryPairGives) {
    // A line of bodies, each with a small circle of its own, and searches (one group) that come and go every
    // step, often in the slot of one removed since the last step, in slots past the first 64: each step reports
    // what testing every live pair gives, and nothing of a shape gone.
    struct Live {
        ShapeId id;
        int serial = 0;
        size_t body = 0;
        float radius = 0;
        uint32_t group = 0;
    };
    std::vector<BodyId> bodies;
    std::vector<float> xs;
    for (int i = 0; i < 70; ++i) {
        // Bodies stand 100 apart and their own circles reach 10 + 10 = 20, so before any body is
        // moved it takes a search to make a pair.
        xs.push_back(static_cast<float>(i * 100));
        bodies.push_back(world.CreateBody({.position = {xs.back(), 0}}));
    }
    std::vector<Live> live; // in making order
    int made = 0;
    const auto name = [](int serial) { return "s" + std::to_string(serial); };
    const auto add = [&](size_t body, float radius, uint32_t group) {
        live.push_back({Circle(bodies[body], name(made), radius, {}, 1, ALL_CATEGORIES, group), made, body, radius,
                        group});
        ++made;
    };
    // These circles get serials 0 to 69 and no group. The searches made later are in group 1,
    // which keeps them from pairing with one another and marks them in `live`.
    for (size_t b = 0; b < bodies.size(); ++b) add(b, 10, 0);
    using Pairs = std::vector<std::pair<int, int>>;
    const auto pairs = [&] {
        Pairs out;
        for (size_t a = 0; a < live.size(); ++a)
            for (size_t b = a + 1; b < live.size(); ++b) {
                const Live& p = live[a];
                const Live& q = live[b];
                if (p.body == q.body || (p.group != 0 && p.group == q.group)) continue;
                if (std::abs(xs[p.body] - xs[q.body]) <= p.radius + q.radius) out.emplace_back(p.serial, q.serial);
            }
        return out;
    };
    SeededDraws next(777u);
    Pairs held;
    size_t reports = 0;
    for (int step = 0; step < 60; ++step) {
        for (int k = 0; k < 3; ++k) {
            std::vector<size_t> searches;
            for (size_t i = 0; i < live.size(); ++i)
                if (live[i].group != 0) searches.push_back(i);
            // The number of searches climbs to 5 and stays there: with 5, each pass removes one
            // before it adds one, which is how a slot can be used again with no step in between.
            if (searches.size() > 4) {
                const size_t gone = searches[next(static_cast<uint32_t>(searches.size()))];
                // The ends must be taken before the entry is erased below, since the serial is
                // read from it. Erasing keeps the order of the others, so `live` stays in making
                // order.
                const Trace ends = TakeEnds(held, live[gone].serial, name);
                world.RemoveShape(live[gone].id);
                live.erase(live.begin() + static_cast<std::ptrdiff_t>(gone));
                ASSERT_EQ(recorder.Take(), ends) << "removal before step " << step;
            }
            add(next(static_cast<uint32_t>(bodies.size())), 60.0f + static_cast<float>(next(200)), 1);
        }
        if (step % 3 == 1) {
            const size_t moved = next(static_cast<uint32_t>(bodies.size()));
            xs[moved] = static_cast<float>(next(7000));
            MoveTo(bodies[moved], xs[moved]);
        }
        const Pairs now = pairs();
        const Trace expected = StepReports(held, now, name);
        world.Step();
        reports += expected.size();
        ASSERT_EQ(recorder.Take(), expected) << "step " << step;
        ASSERT_EQ(world.ContactCount(), now.size()) << "step " << step;
        held = now;
    }
    EXPECT_GT(reports, 200u) << "the searches find enough to test something";
    // Looks at the shapes alive at the end, to make sure that the run really went past index 63.
    uint32_t highest = 0;
    for (const Live& s : live) highest = std::max(highest, s.id.index);
    EXPECT_GE(highest, 64u) << "slots past the first word of 64 took part";
}

TEST_F(Physics, AnOffsetShapeFollowsItsBodysTurnAtEveryStep) {
    const BodyId turner = world.CreateBody({});
    Circle(turner, "arm", 10, {100, 0});
    Actor("above", 0, 10, 100);
    const auto turn = [&](float angle) {
        world.SetTransform(turner, {0, 0}, angle);
        world.Step();
        return recorder.Take();
    };
    const float quarter = std::numbers::pi_v<float> / 2;
    // Along x the arm's circle is at (100, 0) and the other at (0, 100), about 141 apart with a
    // reach of 20. A quarter turn puts the arm at (0, 100), right on it; a turn the other way puts
    // it at (0, -100).
    EXPECT_EQ(turn(0), Trace{}) << "the arm points away along x";
    EXPECT_EQ(turn(quarter), (Trace{"B arm above", "B above arm"}));
    EXPECT_EQ(turn(quarter), Trace{});
    EXPECT_EQ(turn(-quarter), (Trace{"E arm above"}));
    EXPECT_EQ(turn(quarter), (Trace{"B arm above", "B above arm"}));
    EXPECT_EQ(turn(0), (Trace{"E arm above"})) << "turned back, the arm points along x again";
    EXPECT_EQ(turn(quarter), (Trace{"B arm above", "B above arm"}));
}

TEST_F(Physics, ACircleNeedsALiveBodyAndAPositiveFiniteRadius) {
    const BodyId body = world.CreateBody({.userData = 77});
    EXPECT_EQ(world.UserData(body), 77u);
    // NaN and infinity stand beside zero and a negative number because a plain `radius <= 0` is
    // false for both and would let them in. A refused circle gives a handle that tests false and
    // adds no shape.
    for (float radius : {0.0f, -5.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
        EXPECT_FALSE(world.AddCircle(body, {.radius = radius})) << radius;
    EXPECT_EQ(world.ShapeCount(), 0u);
    const ShapeId shape = world.AddCircle(body, {.radius = 1, .category = 4, .mask = 23});
    EXPECT_EQ(world.BodyOf(shape), body);
    EXPECT_EQ(world.Category(shape), 4u);
    EXPECT_EQ(world.Mask(shape), 23u);
}

TEST_F(Physics, ClearRemovesEverythingSilently) {
    const BodyId a = Actor("a", 0);
    Actor("b", 10);
    world.Step();
    recorder.Take();
    world.Clear();
    EXPECT_EQ(recorder.Take(), Trace{});
    EXPECT_FALSE(world.IsValid(a));
    EXPECT_EQ(world.BodyCount(), 0u);
    EXPECT_EQ(world.ContactCount(), 0u);
    Actor("c", 0);
    // Clearing leaves the world usable: the new shapes pair as they would in a fresh one, and no
    // ends of the old ones turn up late.
    Actor("d", 10);
    world.Step();
    EXPECT_EQ(recorder.Take(), (Trace{"B c d", "B d c"}));
}

// ---- changes made inside reports ----

TEST_F(Physics, ABodyMadeInsideAReportWorksAtOnceAndJoinsAtTheNextStep) {
    Actor("projectile", 0);
    Actor("target", 40);
    BodyId spawned;
    recorder.onBegin = [&](PhysicsWorld& w, ShapeId own, ShapeId) {
        // The `spawned` test matters at the second step: there the target begins an overlap with
        // the new area, and without it the hook would make another body.
        if (ContactRecorder::Name(w, own) != "target" || spawned) return;
        spawned = w.CreateBody({.position = {30, 0}});
        EXPECT_TRUE(w.IsValid(spawned));
        w.SetTransform(spawned, {20, 0}, 0);
        EXPECT_EQ(w.Position(spawned), (Vector2{20, 0}));
        EXPECT_TRUE(Circle(spawned, "area", 100));
    };
    world.Step();
    // The new body can be read and moved inside the report, but its circle has no pairs in this
    // step, although at (20, 0) with radius 100 it covers both others.
    EXPECT_EQ(recorder.Take(), (Trace{"B projectile target", "B target projectile"}));
    EXPECT_EQ(world.BodyCount(), 3u);
    world.Step();
    EXPECT_EQ(recorder.Take(), (Trace{"B projectile area", "B area projectile", "B target area", "B area target"}));
}

TEST_F(Physics, ABodyRemovedInsideAReportIsStillReportedInThatStepAndEndsAfterIt) {
    Actor("projectile", 0);
    const BodyId target = Actor("target", 40);
    Actor("other", -40);
    recorder.onBegin = [&](PhysicsWorld& w, ShapeId own, ShapeId other) {
        if (ContactRecorder::Name(w, own) == "projectile" && ContactRecorder::Name(w, other) == "target") {
            // Only asked for here: the body stays valid and counted while reports run. So its pair
            // with `other` still begins in this step, and both of its pairs end once the begins
            // are done.
            w.RemoveBody(target);
            EXPECT_TRUE(w.IsValid(target));
            EXPECT_EQ(w.BodyCount(), 3u);
        }
    };
    world.Step();
    EXPECT_EQ(recorder.Take(), (Trace{"B projectile target", "B target projectile", "B projectile other",
                                      "B other projectile", "B target other", "B other target",
                                      "E projectile target", "E target other"}));
    EXPECT_FALSE(world.IsValid(target));
    EXPECT_EQ(world.ContactCount(), 1u);
}

TEST_F(Physics, EnablingChangesInsideAReportWaitForTheEndOfTheStep) {
    const BodyId area = Actor("area", 0, 200);
    const BodyId x = Actor("x", 100);
    const BodyId sleeper = world.CreateBody({.position = {50, 0}, .enabled = false});
    Circle(sleeper, "sleeper", 10);
    recorder.onBegin = [&](PhysicsWorld& w, ShapeId own, ShapeId) {
        if (ContactRecorder::Name(w, own) != "area") return;
        // Both switches are noted and carried out after the reports, hence the old values read
        // below. The area's end then closes this step's trace, while the sleeper, 50 from x with a
        // reach of 60, begins at the next step.
        w.SetEnabled(area, false);
        w.SetEnabled(sleeper, true);
        EXPECT_TRUE(w.IsEnabled(area));
        EXPECT_FALSE(w.IsEnabled(sleeper));
    };
    world.Step();
    EXPECT_EQ(recorder.Take(), (Trace{"B area x", "B x area", "E area x"}));
    EXPECT_FALSE(world.IsEnabled(area));
    EXPECT_TRUE(world.IsEnabled(sleeper));
    recorder.onBegin = nullptr;
    world.Step();
    EXPECT_EQ(recorder.Take(), (Trace{"B x sleeper", "B sleeper x"}));
    (void)x;
}

TEST_F(Physics, ChangesInsideAnEndReportOfARemovalWaitForThatRemovalToFinish) {
    const BodyId a = Actor("a", 0);
    const BodyId b = Actor("b", 50);
    const BodyId c = Actor("c", -50);
    world.Step();
    recorder.Take();
    recorder.onEnd = [&](PhysicsWorld& w, ShapeId first, ShapeId second) {
        if (ContactRecorder::Name(w, first) == "a" && ContactRecorder::Name(w, second) == "b") {
            // Removing c now would cut into the ends of a that are still to come. It waits, so "E
            // a c" arrives as part of a's removal, and "E b c" follows from c's own.
            w.RemoveBody(c);
            EXPECT_TRUE(w.IsValid(c));
        }
    };
    world.RemoveBody(a);
    EXPECT_EQ(recorder.Take(), (Trace{"E a b", "E a c", "E b c"}));
    EXPECT_FALSE(world.IsValid(c));
    EXPECT_TRUE(world.IsValid(b));
}

TEST_F(Physics, AStepAskedFromAReportIsRefusedAndAClearWaits) {
    std::vector<std::string> errors;
    const int hook = Log::AddHandler([&](std::string_view message, std::string_view, LogType type) {
        if (type == LogType::Error) errors.emplace_back(message);
    });
    Actor("a", 0);
    Actor("b", 10);
    recorder.onBegin = [&](PhysicsWorld& w, ShapeId, ShapeId) {
        // Each of the two begin reports runs this hook, so the refused step is logged twice. The
        // clear is not an error; it waits until the reports are over, which is why both bodies are
        // still counted here.
        w.Step();
        w.Clear();
        EXPECT_EQ(w.BodyCount(), 2u);
    };
    world.Step();
    // The handler holds a reference to a local of this test, so it has to be taken out before the
    // function ends.
    Log::RemoveHandler(hook);
    EXPECT_EQ(recorder.Take(), (Trace{"B a b", "B b a"}));
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_EQ(world.BodyCount(), 0u);
}

TEST_F(Physics, AListenerThatThrowsIsLoggedAndTheOtherReportsStillCome) {
    int exceptions = 0;
    const int hook = Log::AddHandler([&](std::string_view, std::string_view, LogType type) {
        if (type == LogType::Exception) ++exceptions;
    });
    const BodyId a = Actor("a", 0);
    Actor("b", 10);
    Actor("c", -10);
    recorder.onBegin = [&](PhysicsWorld& w, ShapeId own, ShapeId other) {
        if (ContactRecorder::Name(w, own) == "a" && ContactRecorder::Name(w, other) == "b") {
            // Asked for before the throw, and still carried out after the reports: the two ends of
            // a close the trace. The exception costs no other listener its report.
            w.SetEnabled(a, false);
            throw std::runtime_error("missing table key");
        }
    };
    world.Step();
    Log::RemoveHandler(hook);
    EXPECT_EQ(exceptions, 1);
    EXPECT_EQ(recorder.Take(), (Trace{"B a b", "B b a", "B a c", "B c a", "B b c", "B c b", "E a b", "E a c"}));
    // The world must not stay in its reporting state after a throw, or later changes would go on
    // waiting and later steps would be refused.
    EXPECT_FALSE(world.IsReporting());
    EXPECT_FALSE(world.IsEnabled(a));
}

} // namespace
