// PhysicsWorld: slots with generations, the sweep on x, the comparison with the last step, reports and the queue.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/base/Log.h"

namespace engine {

namespace {

uint32_t NextGeneration(uint32_t generation) {
    ++generation;
    return generation == 0 ? 1 : generation;
}

bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

} // namespace

PhysicsWorld::PhysicsWorld() {
    // A step's begun and ended pairs come in bursts; room for a crowd's worth keeps most steps from growing them.
    constexpr size_t kReservedReports = 64;
    _begun.reserve(kReservedReports);
    _ended.reserve(kReservedReports);
    _lost.reserve(kReservedReports);
}
PhysicsWorld::~PhysicsWorld() = default;

// ---- bodies and shapes ----

BodyId PhysicsWorld::CreateBody(const BodyDef& def) {
    uint32_t index;
    if (!_freeBodies.empty()) {
        index = _freeBodies.back();
        _freeBodies.pop_back();
    } else {
        index = static_cast<uint32_t>(_bodies.size());
        _bodies.emplace_back();
        _bodies.back().generation = 1;
        _bodyLinks.emplace_back();
    }
    BodySlot& body = _bodies[index];
    body.live = true;
    body.enabled = def.enabled;
    body.awake = true;
    body.side = def.side;
    _bodyLinks[index] = {def.userData, NO_INDEX, NO_INDEX};
    ++_bodyCount;
    const BodyId id{index, body.generation};
    SetTransform(id, def.position, def.angle);
    return id;
}

ShapeId PhysicsWorld::AddCircle(BodyId bodyId, const CircleDef& def) {
    if (!IsValid(bodyId) || !(def.radius > 0) || !std::isfinite(def.radius) || !Finite(def.offset)) return {};
    uint32_t index;
    if (!_freeShapes.empty()) {
        index = _freeShapes.back();
        _freeShapes.pop_back();
    } else {
        index = static_cast<uint32_t>(_shapes.size());
        _shapes.emplace_back();
        _shapes.back().generation = 1;
        if (_freedSlots.size() * 64 < _shapes.size()) _freedSlots.push_back(0);
    }
    ShapeSlot& shape = _shapes[index];
    shape.live = true;
    shape.enabled = true;
    shape.offset = def.offset;
    shape.radius = def.radius;
    shape.category = def.category;
    shape.mask = def.mask;
    shape.group = def.group;
    shape.targetSide = def.targetSide;
    shape.userData = def.userData;
    shape.listener = def.listener;
    MarkLoose(index);
    shape.body = bodyId.index;
    shape.next = NO_INDEX;
    shape.position = NO_INDEX;
    shape.contacts = 0;
    BodyLinks& body = _bodyLinks[bodyId.index];
    if (body.lastShape == NO_INDEX)
        body.firstShape = index;
    else
        _shapes[body.lastShape].next = index;
    body.lastShape = index;
    ++_shapeCount;
    // The newest shape always has the highest order, so the next free position keeps positions in making order.
    if (_positionCount == _capacity) Relayout(_shapeCount);
    shape.position = static_cast<uint32_t>(_positionCount++);
    _positionShape[shape.position] = index;
    return {index, shape.generation};
}

void PhysicsWorld::RemoveBody(BodyId body) {
    if (!IsValid(body)) return;
    if (_reporting > 0) {
        _deferred.push_back({DeferredKind::REMOVE_BODY, body, {}});
        return;
    }
    ++_reporting;
    RemoveBodyNow(body);
    --_reporting;
    Flush();
}

void PhysicsWorld::RemoveShape(ShapeId shape) {
    if (!IsValid(shape)) return;
    if (_reporting > 0) {
        _deferred.push_back({DeferredKind::REMOVE_SHAPE, {}, shape});
        return;
    }
    ++_reporting;
    RemoveShapeNow(shape);
    --_reporting;
    Flush();
}

void PhysicsWorld::SetEnabled(BodyId body, bool enabled) {
    if (!IsValid(body)) return;
    if (_reporting > 0) {
        _deferred.push_back({enabled ? DeferredKind::ENABLE : DeferredKind::DISABLE, body, {}});
        return;
    }
    if (enabled) {
        // Nothing to report yet: the overlaps it now has are found, as new ones, by the next step.
        _bodies[body.index].enabled = true;
        return;
    }
    ++_reporting;
    DisableNow(body);
    --_reporting;
    Flush();
}

void PhysicsWorld::SetShapeEnabled(ShapeId shape, bool enabled) {
    if (!IsValid(shape)) return;
    if (_reporting > 0) {
        _deferred.push_back({enabled ? DeferredKind::ENABLE_SHAPE : DeferredKind::DISABLE_SHAPE, {}, shape});
        return;
    }
    if (enabled) {
        EnableShapeNow(shape);
        return;
    }
    ++_reporting;
    DisableShapeNow(shape);
    --_reporting;
    Flush();
}

bool PhysicsWorld::IsShapeEnabled(ShapeId shape) const { return IsValid(shape) && _shapes[shape.index].enabled; }

void PhysicsWorld::Clear() {
    if (_reporting > 0) {
        _deferred.push_back({DeferredKind::CLEAR, {}, {}});
        return;
    }
    ClearNow();
}

void PhysicsWorld::RemoveBodyNow(BodyId id) {
    if (!IsValid(id)) return;
    const uint32_t b = id.index;
    CollectPositions(b);
    TakeContacts(_taken);
    ReportLost();
    // A listener above may have given the body another shape; it has no contacts yet and goes with the body.
    for (uint32_t s = _bodyLinks[b].firstShape; s != NO_INDEX;) {
        const uint32_t next = _shapes[s].next;
        FreeShape(s);
        s = next;
    }
    BodySlot& body = _bodies[b];
    body.live = false;
    body.generation = NextGeneration(body.generation);
    _bodyLinks[b] = {};
    _freeBodies.push_back(b);
    --_bodyCount;
}

void PhysicsWorld::RemoveShapeNow(ShapeId id) {
    if (!IsValid(id)) return;
    const uint32_t s = id.index;
    _taken.assign(1, _shapes[s].position);
    TakeContacts(_taken);
    ReportLost();
    BodyLinks& body = _bodyLinks[_shapes[s].body];
    uint32_t previous = NO_INDEX;
    for (uint32_t at = body.firstShape; at != s; at = _shapes[at].next) previous = at;
    const uint32_t next = _shapes[s].next;
    if (previous == NO_INDEX)
        body.firstShape = next;
    else
        _shapes[previous].next = next;
    if (body.lastShape == s) body.lastShape = previous;
    FreeShape(s);
}

void PhysicsWorld::DisableNow(BodyId id) {
    if (!IsValid(id) || !_bodies[id.index].enabled) return;
    const uint32_t b = id.index;
    _bodies[b].enabled = false;
    CollectPositions(b);
    TakeContacts(_taken);
    ReportLost();
}

void PhysicsWorld::EnableShapeNow(ShapeId id) {
    if (!IsValid(id) || _shapes[id.index].enabled) return;
    _shapes[id.index].enabled = true;
    // Nothing to report yet: it joins a lane at the next sweep as a new shape does, its overlaps found as new ones.
    MarkLoose(id.index);
}

void PhysicsWorld::DisableShapeNow(ShapeId id) {
    if (!IsValid(id) || !_shapes[id.index].enabled) return;
    const uint32_t s = id.index;
    _shapes[s].enabled = false;
    _taken.assign(1, _shapes[s].position);
    TakeContacts(_taken);
    ReportLost();
    // Its lane drops its proxy at the next sweep as it drops a freed shape's, without reading the slot (switched on
    // again before that sweep, it is loose, and joins again). A body moved to another side since its shape joined
    // has every lane refreshed anyway.
    _shapesFreed = true;
    _freedSlots[s / 64] |= uint64_t{1} << (s % 64);
    if (Lane* lane = FindLane(_shapes[s])) lane->switchedOff = true;
}

void PhysicsWorld::ClearNow() {
    for (uint32_t i = 0; i < _shapes.size(); ++i)
        if (_shapes[i].live) FreeShape(i);
    for (uint32_t i = 0; i < _bodies.size(); ++i) {
        BodySlot& body = _bodies[i];
        if (!body.live) continue;
        body.live = false;
        body.generation = NextGeneration(body.generation);
        _bodyLinks[i] = {};
        _freeBodies.push_back(i);
    }
    _bodyCount = 0;
    _shapeCount = 0;
    for (Lane& lane : _lanes) {
        lane.proxies.clear();
        lane.mayHoldFreed = false;
        lane.switchedOff = false;
    }
    std::fill(_was.begin(), _was.end(), 0);
    std::fill(_rowHeld.begin(), _rowHeld.end(), 0);
    _positionCount = 0;
    _contactCount = 0;
}

void PhysicsWorld::FreeShape(uint32_t s) {
    ShapeSlot& shape = _shapes[s];
    // Its row and column were emptied when its contacts were taken; the position stays unused until Relayout.
    if (shape.position < _positionCount) _positionShape[shape.position] = NO_INDEX;
    shape.position = NO_INDEX;
    shape.contacts = 0;
    shape.live = false;
    shape.generation = NextGeneration(shape.generation);
    shape.listener = nullptr;
    shape.userData = nullptr;
    shape.next = NO_INDEX;
    _freeShapes.push_back(s);
    --_shapeCount;
    _shapesFreed = true;
    _freedSlots[s / 64] |= uint64_t{1} << (s % 64);
}

// ---- the step ----

void PhysicsWorld::Step() {
    if (_reporting > 0) {
        Log::Error("PhysicsWorld::Step asked from an overlap listener; refused");
        return;
    }
    // Empty positions left by removals still cost their rows in every comparison: pack them once they are many.
    if (_positionCount - _shapeCount > std::max<size_t>(16, _shapeCount / 4)) Relayout(_shapeCount);
    Sweep();
    Compare();
    ++_reporting;
    for (const Contact& c : _ended) ReportEnd(c);
    for (const Contact& c : _begun) {
        ReportBegin(c.first, c.second);
        ReportBegin(c.second, c.first);
    }
    --_reporting;
    Flush();
}

bool PhysicsWorld::Placement(const BodySlot& body, Vector2 offset, float& x, float& y) {
    if (!body.enabled) return false;
    if (body.turned) {
        x = body.position.x + (body.cos * offset.x - body.sin * offset.y);
        y = body.position.y + (body.sin * offset.x + body.cos * offset.y);
    } else {
        // What the turn by 0 gives, but for the sign of a zero, which no comparison or distance tells.
        x = body.position.x + offset.x;
        y = body.position.y + offset.y;
    }
    // A body placed at a non-finite point overlaps nothing (and cannot upset the sort).
    return std::isfinite(x) && std::isfinite(y);
}

bool PhysicsWorld::PlaceProxy(const BodySlot& body, Proxy& proxy) {
    float x;
    float y;
    if (!Placement(body, proxy.offset, x, y)) return false;
    proxy.centreX = x;
    proxy.centreY = y;
    proxy.minX = double{x} - double{proxy.radius};
    return true;
}

bool PhysicsWorld::MakeProxy(uint32_t s, Proxy& out) const {
    const ShapeSlot& shape = _shapes[s];
    Proxy proxy;
    proxy.radius = shape.radius;
    proxy.offset = shape.offset;
    proxy.shape = s;
    proxy.generation = shape.generation;
    proxy.body = shape.body;
    proxy.category = shape.category;
    proxy.mask = shape.mask;
    proxy.position = shape.position;
    if (!PlaceProxy(_bodies[shape.body], proxy)) return false;
    out = proxy;
    return true;
}

void PhysicsWorld::MarkLoose(uint32_t s) {
    ShapeSlot& shape = _shapes[s];
    if (shape.loose) return;
    shape.loose = true;
    _loose.push_back(s);
}

bool PhysicsWorld::LanesMayPair(const Lane& a, const Lane& b) {
    if (a.passive && b.passive) return false;
    if (a.targetSide != 0 && a.targetSide != b.side) return false;
    if (b.targetSide != 0 && b.targetSide != a.side) return false;
    return a.group == 0 || a.group != b.group;
}

PhysicsWorld::Lane* PhysicsWorld::FindLane(const ShapeSlot& shape) {
    const bool passive = shape.mask == 0;
    const uint32_t side = _bodies[shape.body].side;
    for (Lane& lane : _lanes)
        if (lane.group == shape.group && lane.passive == passive && lane.side == side &&
            lane.targetSide == shape.targetSide)
            return &lane;
    return nullptr;
}

PhysicsWorld::Lane& PhysicsWorld::LaneOf(const ShapeSlot& shape) {
    if (Lane* lane = FindLane(shape)) return *lane;
    _lanes.push_back({shape.group, _bodies[shape.body].side, shape.targetSide, shape.mask == 0, {}});
    return _lanes.back();
}

namespace {
/// The sweep's order of proxies in a lane: by the left end of the extent, then by making order.
template <class Proxy>
bool SweepsBefore(const Proxy& a, const Proxy& b) {
    return a.minX < b.minX || (a.minX == b.minX && a.position < b.position);
}
} // namespace

bool PhysicsWorld::LaneHasPartners(size_t index) const {
    const Lane& lane = _lanes[index];
    if (lane.proxies.empty()) return false;
    if (lane.proxies.size() > 1 && LanesMayPair(lane, lane)) return true;
    for (size_t j = 0; j < _lanes.size(); ++j)
        if (j != index && !_lanes[j].proxies.empty() && LanesMayPair(lane, _lanes[j])) return true;
    return false;
}

void PhysicsWorld::RefreshLane(Lane& lane, bool freedBits) {
    const bool askSlots = lane.mayHoldFreed;
    lane.mayHoldFreed = false;
    // Most refreshes follow no free: their loop is made without the two drop tests.
    if (freedBits || askSlots)
        PlaceLane<true>(lane, freedBits, askSlots);
    else
        PlaceLane<false>(lane, false, false);
    lane.fresh = true;
}

namespace {
/// Puts `moving` (placed, its key below that of the last kept proxy) into its place among the `kept` sorted
/// proxies before it, which move up one.
template <class Proxy>
void InsertSorted(Proxy* proxies, size_t kept, const Proxy& moving) {
    size_t at = kept;
    for (; at > 0 && SweepsBefore(moving, proxies[at - 1]); --at) proxies[at] = proxies[at - 1];
    proxies[at] = moving;
}
} // namespace

template <bool MayHoldFreed>
void PhysicsWorld::PlaceLane(Lane& lane, bool freedBits, bool askSlots) {
    const uint64_t* freed = _freedSlots.data();
    const BodySlot* bodies = _bodies.data();
    Proxy* proxies = lane.proxies.data();
    const size_t count = lane.proxies.size();
    const uint32_t side = lane.side;
    const auto dropped = [&](const Proxy& proxy) {
        if (MayHoldFreed && freedBits && ((freed[proxy.shape / 64] >> (proxy.shape % 64)) & 1) != 0) return true;
        return MayHoldFreed && askSlots &&
               !(_shapes[proxy.shape].live && _shapes[proxy.shape].generation == proxy.generation);
    };
    // The sort key of the last proxy kept: an insertion below it leaves it last, so it changes only when a
    // proxy is kept in place. Below every key at first (minX is never NaN nor infinite).
    double lastMinX = -std::numeric_limits<double>::infinity();
    uint32_t lastPosition = 0;
    // Until a proxy leaves, each one is placed where it stands: a crowd's lane is walked here to the end, with
    // nothing copied. Sorted as it is placed: the refreshed ones before it are in order already, and it rarely
    // passes more than a neighbour or two. Most proxies stand right of the last one kept: that one test settles
    // them. The first proxy that leaves hands the rest to the walk below, which closes the gaps.
    size_t r = 0;
    for (; r < count; ++r) {
        Proxy& proxy = proxies[r];
        if (dropped(proxy)) break;
        const BodySlot& body = bodies[proxy.body];
        float x;
        float y;
        if (body.side != side || !Placement(body, proxy.offset, x, y)) break;
        const double minX = double{x} - double{proxy.radius};
        if (minX > lastMinX || (minX == lastMinX && proxy.position >= lastPosition)) {
            proxy.centreX = x;
            proxy.centreY = y;
            proxy.minX = minX;
            lastMinX = minX;
            lastPosition = proxy.position;
            continue;
        }
        Proxy moving = proxy;
        moving.centreX = x;
        moving.centreY = y;
        moving.minX = minX;
        InsertSorted(proxies, r, moving);
    }
    size_t kept = r;
    for (; r < count; ++r) {
        const Proxy& source = proxies[r];
        if (dropped(source)) continue;
        // Left unswept here, a shape whose body changed side joins its new lane below; one that takes no part
        // now (a disabled body, a place that is not finite) waits with the loose shapes until it does.
        const BodySlot& body = bodies[source.body];
        float x;
        float y;
        if (body.side != side || !Placement(body, source.offset, x, y)) {
            MarkLoose(source.shape);
            continue;
        }
        const double minX = double{x} - double{source.radius};
        // Written where it stays unless it moved past a neighbour: a proxy copied out and back each time costs
        // more than the whole refresh.
        if (minX > lastMinX || (minX == lastMinX && source.position >= lastPosition)) {
            Proxy& to = proxies[kept++];
            to = source;
            to.centreX = x;
            to.centreY = y;
            to.minX = minX;
            lastMinX = minX;
            lastPosition = to.position;
            continue;
        }
        Proxy moving = source;
        moving.centreX = x;
        moving.centreY = y;
        moving.minX = minX;
        InsertSorted(proxies, kept++, moving);
    }
    lane.proxies.resize(kept);
}

void PhysicsWorld::Sweep() {
    // Shapes that can never pair with one another share a lane: those of one non-zero group, and those whose mask
    // accepts nothing (two of them can only be paired by a mask, and neither has one). A lane also holds one side
    // and one target side, so that a shape naming a target side meets only the lanes of that side. Pairs are
    // looked for within a lane whose shapes may pair and between two lanes whose shapes may, so a crowd's many
    // pairs that could never count are not even looked at. Each lane is kept in x order from one step to the
    // next, so sorting it again is nearly linear; a shape stays in its lane until its body changes side.
    //
    // A lane with nothing to pair with is not refreshed at all: a crowd's bodies, which only the other side's
    // searches look for, wait between two searches as the last sweep left them. Nothing is found in such a lane
    // either way, and a disabled body or a place that is not finite found later takes no part sooner; only a
    // side changed must be seen at once, so a step after one refreshes every lane.
    // Only a freed shape leaves a proxy behind, so proxies are checked only in a step that follows a free.
    const bool checkShapes = _shapesFreed;
    _shapesFreed = false;
    const bool everyLane = _sidesChanged;
    _sidesChanged = false;
    for (size_t i = 0; i < _lanes.size(); ++i) {
        Lane& lane = _lanes[i];
        lane.fresh = false;
        const bool switchedOff = std::exchange(lane.switchedOff, false);
        if (everyLane || switchedOff || LaneHasPartners(i))
            RefreshLane(lane, checkShapes);
        else if (checkShapes && !lane.proxies.empty())
            lane.mayHoldFreed = true;
    }
    if (checkShapes) std::fill(_freedSlots.begin(), _freedSlots.end(), 0);
    size_t stillLoose = 0;
    for (size_t i = 0; i < _loose.size(); ++i) {
        const uint32_t s = _loose[i];
        ShapeSlot& shape = _shapes[s];
        // A slot freed since it was listed goes off the list; if it was reused, the new shape takes the entry. A
        // shape switched off goes off it too, until it is switched on.
        if (!shape.live || !shape.enabled) {
            shape.loose = false;
            continue;
        }
        Proxy proxy;
        if (!MakeProxy(s, proxy)) {
            _loose[stillLoose++] = s;
            continue;
        }
        shape.loose = false;
        // A new shape lands anywhere in its lane (a search circle comes and goes mid-crowd): found by halving and
        // put in by one move of the tail, where stepping it down from the end copied each proxy it passed. A lane
        // left as it was is in the order of places it no longer stands at: the shape goes last, and the lane's
        // next refresh sorts it in with the rest.
        Lane& lane = LaneOf(shape);
        std::vector<Proxy>& proxies = lane.proxies;
        proxies.insert(lane.fresh ? std::upper_bound(proxies.begin(), proxies.end(), proxy, SweepsBefore<Proxy>)
                                  : proxies.end(),
                       proxy);
    }
    _loose.resize(stillLoose);
    // A shape just come may give a lane left as it was something to pair with: it is refreshed now. What such a
    // refresh finds not taking part waits for the next step, as it would have waited in the loose list anyway.
    for (size_t i = 0; i < _lanes.size(); ++i)
        if (!_lanes[i].fresh && LaneHasPartners(i)) RefreshLane(_lanes[i], false);

    for (size_t i = 0; i < _lanes.size(); ++i) {
        if (!_lanes[i].fresh) continue;
        if (LanesMayPair(_lanes[i], _lanes[i])) SweepLane(_lanes[i].proxies);
        for (size_t j = i + 1; j < _lanes.size(); ++j)
            if (_lanes[j].fresh && LanesMayPair(_lanes[i], _lanes[j]))
                SweepLanes(_lanes[i].proxies, _lanes[j].proxies);
    }
}

namespace {

/// Where this step's pairs are marked; held in locals so the compiler need not reload them after every store.
struct PairMarks {
    uint64_t* words;
    size_t rowWords;
    uint64_t* rows;
};

/// What the pair test reads of the proxy a sweep tries against the proxies that start within its extent, read
/// once for all of them.
struct Probe {
    double centreX;
    double centreY;
    double radius;
    double maxX;
    uint32_t body;
    uint32_t mask;
    uint32_t category;
    uint32_t position;
};

template <class Proxy>
inline Probe ProbeOf(const Proxy& a) {
    return {double{a.centreX}, double{a.centreY},  double{a.radius}, double{a.centreX} + double{a.radius},
            a.body,            a.mask,             a.category,       a.position};
}

/// Marks the pair when the two circles overlap (their extents on x are known to meet). Without branches: whether
/// two circles in a crowd meet is a coin toss to the branch predictor.
template <class Proxy>
inline void MarkPair(const PairMarks& marks, const Probe& a, const Proxy& b) {
    const double dx = a.centreX - double{b.centreX};
    const double dy = a.centreY - double{b.centreY};
    const double reach = a.radius + double{b.radius};
    const bool overlap = (a.body != b.body) & (((a.mask & b.category) | (b.mask & a.category)) != 0) &
                         (dx * dx + dy * dy <= reach * reach);
    const uint32_t first = std::min(a.position, b.position);
    const uint32_t second = std::max(a.position, b.position);
    marks.words[first * marks.rowWords + second / 64] |= uint64_t{overlap} << (second % 64);
    marks.rows[first / 64] |= uint64_t{overlap} << (first % 64);
}

} // namespace

void PhysicsWorld::SweepLane(const std::vector<Proxy>& lane) {
    const PairMarks marks{_now.data(), _rowWords, _rowMarks.data()};
    const Proxy* proxies = lane.data();
    const size_t count = lane.size();
    for (size_t i = 0; i < count; ++i) {
        const Probe a = ProbeOf(proxies[i]);
        for (size_t j = i + 1; j < count && proxies[j].minX <= a.maxX; ++j) MarkPair(marks, a, proxies[j]);
    }
}

void PhysicsWorld::SweepLanes(const std::vector<Proxy>& leftLane, const std::vector<Proxy>& rightLane) {
    // Walks both lanes in x order; whichever extent starts first is tried against those of the other lane that
    // start within it, so every pair whose extents meet is tried once.
    const PairMarks marks{_now.data(), _rowWords, _rowMarks.data()};
    const Proxy* left = leftLane.data();
    const Proxy* right = rightLane.data();
    const size_t leftCount = leftLane.size();
    const size_t rightCount = rightLane.size();
    size_t i = 0;
    size_t j = 0;
    while (i < leftCount && j < rightCount) {
        if (left[i].minX <= right[j].minX) {
            const Probe a = ProbeOf(left[i++]);
            for (size_t k = j; k < rightCount && right[k].minX <= a.maxX; ++k) MarkPair(marks, a, right[k]);
        } else {
            const Probe a = ProbeOf(right[j++]);
            for (size_t k = i; k < leftCount && left[k].minX <= a.maxX; ++k) MarkPair(marks, a, left[k]);
        }
    }
}

void PhysicsWorld::Compare() {
    _ended.clear();
    _begun.clear();
    const size_t usedWords = (_positionCount + 63) / 64;
    // Only rows marked in this step or holding pairs from the last can differ: in a crowd whose bodies only
    // searches look for, a handful of the rows. The bit sets give them in order without reading the others.
    for (size_t rowWord = 0; rowWord < usedWords; ++rowWord) {
        uint64_t rows = _rowMarks[rowWord] | _rowHeld[rowWord];
        _rowMarks[rowWord] = 0;
        for (; rows != 0; rows &= rows - 1) {
            const size_t row = rowWord * 64 + static_cast<size_t>(std::countr_zero(rows));
            const uint32_t first = _positionShape[row];
            uint64_t* was = _was.data() + row * _rowWords;
            uint64_t* now = _now.data() + row * _rowWords;
            uint64_t held = 0;
            // A pair's second shape comes after its first, so the words left of the row's own position are empty.
            for (size_t w = row / 64; w < usedWords; ++w) {
                const uint64_t before = was[w];
                const uint64_t after = now[w];
                held |= after;
                if (before == after) {
                    now[w] = 0;
                    continue;
                }
                was[w] = after;
                now[w] = 0;
                for (uint64_t bits = before & ~after; bits != 0; bits &= bits - 1) {
                    const uint32_t second = _positionShape[w * 64 + static_cast<size_t>(std::countr_zero(bits))];
                    _ended.push_back({first, second});
                    --_shapes[first].contacts;
                    --_shapes[second].contacts;
                }
                for (uint64_t bits = after & ~before; bits != 0; bits &= bits - 1) {
                    const uint32_t second = _positionShape[w * 64 + static_cast<size_t>(std::countr_zero(bits))];
                    _begun.push_back({first, second});
                    ++_shapes[first].contacts;
                    ++_shapes[second].contacts;
                }
            }
            const uint64_t bit = uint64_t{1} << (row % 64);
            _rowHeld[rowWord] = held != 0 ? _rowHeld[rowWord] | bit : _rowHeld[rowWord] & ~bit;
        }
    }
    _contactCount = _contactCount + _begun.size() - _ended.size();
}

size_t PhysicsWorld::TableCapacity(size_t needed) {
    // A quarter more than the live shapes (64 at least): tables small enough to stay in cache, and packing again
    // only after that many shapes were made.
    return std::max<size_t>(64, (needed + std::max<size_t>(64, needed / 4) + 63) / 64 * 64);
}

void PhysicsWorld::Reserve(size_t bodies, size_t shapes) {
    _bodies.reserve(bodies);
    _bodyLinks.reserve(bodies);
    _freeBodies.reserve(bodies);
    _shapes.reserve(shapes);
    _freedSlots.reserve((shapes + 63) / 64);
    _freeShapes.reserve(shapes);
    _loose.reserve(shapes);
    for (Lane& lane : _lanes) lane.proxies.reserve(shapes);
    // Relayout is asked for at most the live shapes, so its tables never need more than these.
    const size_t capacity = TableCapacity(shapes);
    const size_t rowWords = capacity / 64;
    _was.reserve(capacity * rowWords);
    _now.reserve(capacity * rowWords);
    _rowMarks.reserve(rowWords);
    _rowHeld.reserve(rowWords);
    _positionShape.reserve(capacity);
    _remap.reserve(capacity);
    _takenColumns.reserve(rowWords);
    // One body's shapes, and the pairs they held with every other shape.
    _taken.reserve(shapes);
    _lost.reserve(shapes);
    // What a report's listeners remove or switch is queued until the report ends.
    _deferred.reserve(bodies + shapes);
}

void PhysicsWorld::Relayout(size_t needed) {
    const size_t capacity = TableCapacity(needed);
    const size_t rowWords = capacity / 64;
    _remap.assign(_positionCount, NO_INDEX);
    size_t packed = 0;
    for (size_t p = 0; p < _positionCount; ++p)
        if (_positionShape[p] != NO_INDEX) _remap[p] = static_cast<uint32_t>(packed++);

    // `_now` is empty outside a step: the packed table is built there, then the two change places.
    _now.assign(capacity * rowWords, 0);
    _rowHeld.assign(rowWords, 0);
    for (size_t row = 0; row < _positionCount; ++row) {
        if (_remap[row] == NO_INDEX) continue;
        const uint64_t* was = _was.data() + row * _rowWords;
        const size_t packedRow = _remap[row];
        uint64_t* now = _now.data() + packedRow * rowWords;
        for (size_t w = row / 64; w < _rowWords; ++w)
            for (uint64_t bits = was[w]; bits != 0; bits &= bits - 1) {
                const uint32_t column = _remap[w * 64 + static_cast<size_t>(std::countr_zero(bits))];
                if (column == NO_INDEX) continue; // never set: a shape's bits go with its contacts
                now[column / 64] |= uint64_t{1} << (column % 64);
                _rowHeld[packedRow / 64] |= uint64_t{1} << (packedRow % 64);
            }
    }
    _was.swap(_now);
    _now.assign(capacity * rowWords, 0);
    _rowMarks.assign(rowWords, 0);

    _positionShape.assign(capacity, NO_INDEX);
    for (uint32_t s = 0; s < _shapes.size(); ++s) {
        ShapeSlot& shape = _shapes[s];
        if (!shape.live || shape.position == NO_INDEX) continue;
        shape.position = _remap[shape.position];
        _positionShape[shape.position] = s;
    }
    // A proxy of a freed shape keeps its old position: it is dropped, unread, by its lane's next refresh.
    for (Lane& lane : _lanes)
        for (Proxy& proxy : lane.proxies) {
            const ShapeSlot& shape = _shapes[proxy.shape];
            if (shape.live && shape.generation == proxy.generation) proxy.position = shape.position;
        }
    _positionCount = packed;
    _capacity = capacity;
    _rowWords = rowWords;
}

// ---- reports ----

void PhysicsWorld::CollectPositions(uint32_t body) {
    _taken.clear();
    for (uint32_t s = _bodyLinks[body].firstShape; s != NO_INDEX; s = _shapes[s].next)
        _taken.push_back(_shapes[s].position);
    std::sort(_taken.begin(), _taken.end());
}

void PhysicsWorld::TakeContacts(const std::vector<uint32_t>& positions) {
    _lost.clear();
    // The taken shapes are one body's (or one shape), which never pair with one another: their pairs number the
    // sum of their counts, and the scan stops at the row that holds the last of them. A search circle taken away
    // after finding a target made long before it is done within the first rows.
    size_t remaining = 0;
    for (uint32_t p : positions) remaining += _shapes[_positionShape[p]].contacts;
    if (remaining == 0) return;
    // Rows are read in order, and within a row the columns, so the lost pairs come out in report order: a row
    // of a taken shape gives all its bits, any other row only the taken shapes' columns.
    _takenColumns.assign(_rowWords, 0);
    for (uint32_t p : positions) _takenColumns[p / 64] |= uint64_t{1} << (p % 64);
    const size_t last = positions.back();
    size_t next = 0;
    for (size_t row = 0; row <= last && remaining > 0; ++row) {
        while (next < positions.size() && positions[next] < row) ++next;
        const bool taken = next < positions.size() && positions[next] == row;
        uint64_t* was = _was.data() + row * _rowWords;
        const size_t end = taken ? (_positionCount + 63) / 64 : last / 64 + 1;
        for (size_t w = row / 64; w < end; ++w) {
            const uint64_t bits = was[w] & (taken ? ~uint64_t{0} : _takenColumns[w]);
            if (bits == 0) continue;
            was[w] &= ~bits;
            for (uint64_t b = bits; b != 0; b &= b - 1) {
                const uint32_t first = _positionShape[row];
                const uint32_t second = _positionShape[w * 64 + static_cast<size_t>(std::countr_zero(b))];
                _lost.push_back({first, second});
                --_shapes[first].contacts;
                --_shapes[second].contacts;
                --_contactCount;
                --remaining;
            }
        }
    }
}

void PhysicsWorld::ReportLost() {
    for (const Contact& c : _lost) ReportEnd(c);
}

void PhysicsWorld::ReportEnd(const Contact& c) {
    EndOverlapListener* listener = _endListener;
    if (!listener) return;
    const ShapeId first{c.first, _shapes[c.first].generation};
    const ShapeId second{c.second, _shapes[c.second].generation};
    Log::Guarded("end-overlap listener", [&] { listener->OnEndOverlap(*this, first, second); });
}

void PhysicsWorld::ReportBegin(uint32_t own, uint32_t other) {
    BeginOverlapListener* listener = _shapes[own].listener;
    if (!listener) return;
    const ShapeId ownId{own, _shapes[own].generation};
    const ShapeId otherId{other, _shapes[other].generation};
    Log::Guarded("begin-overlap listener", [&] { listener->OnBeginOverlap(*this, ownId, otherId); });
}

void PhysicsWorld::Flush() {
    if (_flushing || _reporting > 0 || _deferred.empty()) return;
    _flushing = true;
    ++_reporting;
    // Changes asked by the listeners of these changes join the end of the queue and are applied in this loop.
    for (size_t i = 0; i < _deferred.size(); ++i) {
        const Deferred d = _deferred[i];
        switch (d.kind) {
        case DeferredKind::REMOVE_BODY: RemoveBodyNow(d.body); break;
        case DeferredKind::REMOVE_SHAPE: RemoveShapeNow(d.shape); break;
        case DeferredKind::ENABLE:
            if (IsValid(d.body)) _bodies[d.body.index].enabled = true;
            break;
        case DeferredKind::DISABLE: DisableNow(d.body); break;
        case DeferredKind::ENABLE_SHAPE: EnableShapeNow(d.shape); break;
        case DeferredKind::DISABLE_SHAPE: DisableShapeNow(d.shape); break;
        case DeferredKind::CLEAR: ClearNow(); break;
        }
    }
    _deferred.clear();
    --_reporting;
    _flushing = false;
}

// ---- placement and queries ----

void PhysicsWorld::SetTransform(BodyId id, Vector2 position, float angle) {
    if (IsValid(id)) Place(_bodies[id.index], position, angle);
}

float PhysicsWorld::Angle(BodyId id) const { return IsValid(id) ? _bodies[id.index].angle : 0.0f; }

bool PhysicsWorld::IsEnabled(BodyId id) const { return IsValid(id) && _bodies[id.index].enabled; }

void PhysicsWorld::SetSide(BodyId id, uint32_t side) {
    // Nothing to report yet: like a move, the step after it finds which pairs the new side allows.
    if (!IsValid(id) || _bodies[id.index].side == side) return;
    _bodies[id.index].side = side;
    _sidesChanged = true;
}
uint32_t PhysicsWorld::Side(BodyId id) const { return IsValid(id) ? _bodies[id.index].side : 0; }

bool PhysicsWorld::IsValid(ShapeId id) const {
    return id.index < _shapes.size() && _shapes[id.index].live && _shapes[id.index].generation == id.generation;
}

uint64_t PhysicsWorld::UserData(BodyId id) const { return IsValid(id) ? _bodyLinks[id.index].userData : 0; }
void* PhysicsWorld::UserData(ShapeId id) const { return IsValid(id) ? _shapes[id.index].userData : nullptr; }

BodyId PhysicsWorld::BodyOf(ShapeId id) const {
    if (!IsValid(id)) return {};
    const uint32_t b = _shapes[id.index].body;
    return {b, _bodies[b].generation};
}
uint32_t PhysicsWorld::Category(ShapeId id) const { return IsValid(id) ? _shapes[id.index].category : 0; }
uint32_t PhysicsWorld::Mask(ShapeId id) const { return IsValid(id) ? _shapes[id.index].mask : 0; }
uint32_t PhysicsWorld::TargetSide(ShapeId id) const { return IsValid(id) ? _shapes[id.index].targetSide : 0; }

} // namespace engine
