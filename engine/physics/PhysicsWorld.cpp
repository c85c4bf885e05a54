// PhysicsWorld: slots with generations, the sweep on x, the comparison with the last step, reports and the queue.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/base/Log.h"

namespace engine {

namespace {

uint32_t NextGeneration(uint32_t generation) {
    ++generation;
    return generation == 0 ? 1 : generation;
}

bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

} // namespace

PhysicsWorld::PhysicsWorld() = default;
PhysicsWorld::~PhysicsWorld() = default;

bool PhysicsWorld::Before(const Contact& a, const Contact& b) {
    if (a.firstOrder != b.firstOrder) return a.firstOrder < b.firstOrder;
    return a.secondOrder < b.secondOrder;
}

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
    }
    BodySlot& body = _bodies[index];
    body.live = true;
    body.enabled = def.enabled;
    body.awake = true;
    body.userData = def.userData;
    body.firstShape = NO_INDEX;
    body.lastShape = NO_INDEX;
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
    }
    ShapeSlot& shape = _shapes[index];
    shape.live = true;
    shape.offset = def.offset;
    shape.radius = def.radius;
    shape.category = def.category;
    shape.mask = def.mask;
    shape.userData = def.userData;
    shape.listener = def.listener;
    shape.order = _nextOrder++;
    shape.sweptAt = 0;
    shape.body = bodyId.index;
    shape.next = NO_INDEX;
    BodySlot& body = _bodies[bodyId.index];
    if (body.lastShape == NO_INDEX)
        body.firstShape = index;
    else
        _shapes[body.lastShape].next = index;
    body.lastShape = index;
    ++_shapeCount;
    _byOrder.push_back(index); // the newest shape always has the highest order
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
    TakeContacts([&](const Contact& c) { return _shapes[c.first].body == b || _shapes[c.second].body == b; });
    ReportLost();
    // A listener above may have given the body another shape; it has no contacts yet and goes with the body.
    for (uint32_t s = _bodies[b].firstShape; s != NO_INDEX;) {
        const uint32_t next = _shapes[s].next;
        FreeShape(s);
        s = next;
    }
    BodySlot& body = _bodies[b];
    body.live = false;
    body.generation = NextGeneration(body.generation);
    body.firstShape = NO_INDEX;
    body.lastShape = NO_INDEX;
    body.userData = 0;
    _freeBodies.push_back(b);
    --_bodyCount;
}

void PhysicsWorld::RemoveShapeNow(ShapeId id) {
    if (!IsValid(id)) return;
    const uint32_t s = id.index;
    TakeContacts([&](const Contact& c) { return c.first == s || c.second == s; });
    ReportLost();
    BodySlot& body = _bodies[_shapes[s].body];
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
    TakeContacts([&](const Contact& c) { return _shapes[c.first].body == b || _shapes[c.second].body == b; });
    ReportLost();
}

void PhysicsWorld::ClearNow() {
    _byOrder.clear();
    for (uint32_t i = 0; i < _shapes.size(); ++i)
        if (_shapes[i].live) FreeShape(i);
    for (uint32_t i = 0; i < _bodies.size(); ++i) {
        BodySlot& body = _bodies[i];
        if (!body.live) continue;
        body.live = false;
        body.generation = NextGeneration(body.generation);
        body.firstShape = NO_INDEX;
        body.lastShape = NO_INDEX;
        _freeBodies.push_back(i);
    }
    _bodyCount = 0;
    _shapeCount = 0;
    _contacts.clear();
    _proxies.clear();
}

void PhysicsWorld::FreeShape(uint32_t s) {
    ShapeSlot& shape = _shapes[s];
    const auto at = std::lower_bound(_byOrder.begin(), _byOrder.end(), shape.order,
                                     [&](uint32_t live, uint64_t order) { return _shapes[live].order < order; });
    if (at != _byOrder.end() && *at == s) _byOrder.erase(at);
    shape.live = false;
    shape.generation = NextGeneration(shape.generation);
    shape.listener = nullptr;
    shape.userData = nullptr;
    shape.next = NO_INDEX;
    _freeShapes.push_back(s);
    --_shapeCount;
}

// ---- the step ----

void PhysicsWorld::Step() {
    if (_reporting > 0) {
        Log::Error("PhysicsWorld::Step asked from an overlap listener; refused");
        return;
    }
    ++_stepCount;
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

bool PhysicsWorld::MakeProxy(uint32_t s, Proxy& out) const {
    const ShapeSlot& shape = _shapes[s];
    const BodySlot& body = _bodies[shape.body];
    if (!body.enabled) return false;
    const float x = body.position.x + (body.cos * shape.offset.x - body.sin * shape.offset.y);
    const float y = body.position.y + (body.sin * shape.offset.x + body.cos * shape.offset.y);
    // A body placed at a non-finite point overlaps nothing (and cannot upset the sort).
    if (!std::isfinite(x) || !std::isfinite(y)) return false;
    out.centreX = x;
    out.centreY = y;
    out.radius = shape.radius;
    out.minX = out.centreX - out.radius;
    out.maxX = out.centreX + out.radius;
    out.order = shape.order;
    out.shape = s;
    out.body = shape.body;
    out.category = shape.category;
    out.mask = shape.mask;
    return true;
}

void PhysicsWorld::Sweep() {
    // Last step's order first, so the insertion sort below has little to move; shapes new to the sweep follow.
    size_t kept = 0;
    for (size_t r = 0; r < _proxies.size(); ++r) {
        const Proxy old = _proxies[r];
        if (old.shape >= _shapes.size()) continue;
        ShapeSlot& shape = _shapes[old.shape];
        if (!shape.live || shape.order != old.order) continue;
        if (!MakeProxy(old.shape, _proxies[kept])) continue;
        shape.sweptAt = _stepCount;
        ++kept;
    }
    _proxies.resize(kept);
    for (uint32_t s = 0; s < _shapes.size(); ++s) {
        ShapeSlot& shape = _shapes[s];
        if (!shape.live || shape.sweptAt == _stepCount) continue;
        Proxy proxy;
        if (!MakeProxy(s, proxy)) continue;
        shape.sweptAt = _stepCount;
        _proxies.push_back(proxy);
    }

    const auto less = [](const Proxy& a, const Proxy& b) {
        return a.minX < b.minX || (a.minX == b.minX && a.order < b.order);
    };
    for (size_t i = 1; i < _proxies.size(); ++i) {
        const Proxy moving = _proxies[i];
        size_t j = i;
        for (; j > 0 && less(moving, _proxies[j - 1]); --j) _proxies[j] = _proxies[j - 1];
        _proxies[j] = moving;
    }

    // Each shape's place in making order, so a pair's place in the report order is its two places.
    const size_t shapes = _byOrder.size();
    _rank.resize(_shapes.size());
    for (size_t r = 0; r < shapes; ++r) _rank[_byOrder[r]] = static_cast<uint32_t>(r);
    for (Proxy& proxy : _proxies) proxy.rank = _rank[proxy.shape];

    // A crowd in one place makes many pairs among few shapes: then a bit per pair of places, read back in order,
    // sorts them for less than the counting passes cost; a wide world of few pairs keeps to those passes.
    const size_t rowWords = (shapes + 63) / 64;
    const bool byTable = shapes * rowWords <= 8 * (_contacts.size() + shapes);
    if (byTable && _pairTable.size() < shapes * rowWords) _pairTable.resize(shapes * rowWords, 0);

    _found.clear();
    const size_t count = _proxies.size();
    for (size_t i = 0; i < count; ++i) {
        const Proxy& a = _proxies[i];
        for (size_t j = i + 1; j < count && _proxies[j].minX <= a.maxX; ++j) {
            const Proxy& b = _proxies[j];
            if (a.body == b.body) continue;
            if ((a.mask & b.category) == 0 && (b.mask & a.category) == 0) continue;
            const double dx = a.centreX - b.centreX;
            const double dy = a.centreY - b.centreY;
            const double reach = a.radius + b.radius;
            if (dx * dx + dy * dy > reach * reach) continue;
            if (byTable) {
                const uint32_t first = std::min(a.rank, b.rank);
                const uint32_t second = std::max(a.rank, b.rank);
                _pairTable[first * rowWords + second / 64] |= uint64_t{1} << (second % 64);
            } else if (a.order < b.order) {
                _found.push_back({a.order, b.order, a.shape, b.shape});
            } else {
                _found.push_back({b.order, a.order, b.shape, a.shape});
            }
        }
    }
    if (byTable)
        ReadPairTable(shapes, rowWords);
    else
        SortFound();
}

void PhysicsWorld::ReadPairTable(size_t shapes, size_t rowWords) {
    // Rows by first place, bits by second: already in report order. Each word is emptied as it is read, so the
    // table is clear for the next step.
    for (size_t first = 0; first < shapes; ++first) {
        uint64_t* row = _pairTable.data() + first * rowWords;
        const uint32_t a = _byOrder[first];
        for (size_t w = 0; w < rowWords; ++w) {
            uint64_t bits = row[w];
            if (bits == 0) continue;
            row[w] = 0;
            while (bits != 0) {
                const size_t second = w * 64 + static_cast<size_t>(std::countr_zero(bits));
                bits &= bits - 1;
                const uint32_t b = _byOrder[second];
                _found.push_back({_shapes[a].order, _shapes[b].order, a, b});
            }
        }
    }
}

void PhysicsWorld::SortFound() {
    // Two stable counting passes over the shapes' ranks in making order (second shape, then first) sort the
    // pairs by Before in time linear in shapes and pairs; a crowd standing in one place makes many pairs.
    const size_t shapes = _byOrder.size();
    _unsorted.resize(_found.size());
    const auto pass = [&](const std::vector<Contact>& from, std::vector<Contact>& to, bool byFirst) {
        _counts.assign(shapes + 1, 0);
        for (const Contact& c : from) ++_counts[_rank[byFirst ? c.first : c.second] + 1];
        for (size_t r = 1; r <= shapes; ++r) _counts[r] += _counts[r - 1];
        for (const Contact& c : from) to[_counts[_rank[byFirst ? c.first : c.second]]++] = c;
    };
    pass(_found, _unsorted, false);
    pass(_unsorted, _found, true);
}

void PhysicsWorld::Compare() {
    _ended.clear();
    _begun.clear();
    size_t i = 0;
    size_t j = 0;
    // Most pairs hold from one step to the next, so the same pair on both sides is tried first.
    while (i < _contacts.size() || j < _found.size()) {
        if (i < _contacts.size() && j < _found.size() && _contacts[i].firstOrder == _found[j].firstOrder &&
            _contacts[i].secondOrder == _found[j].secondOrder) {
            ++i;
            ++j;
        } else if (j == _found.size() || (i < _contacts.size() && Before(_contacts[i], _found[j]))) {
            _ended.push_back(_contacts[i++]);
        } else {
            _begun.push_back(_found[j++]);
        }
    }
    _contacts.swap(_found);
}

// ---- reports ----

template <class Touches>
void PhysicsWorld::TakeContacts(Touches touches) {
    _lost.clear();
    size_t kept = 0;
    for (size_t i = 0; i < _contacts.size(); ++i) {
        if (touches(_contacts[i]))
            _lost.push_back(_contacts[i]);
        else
            _contacts[kept++] = _contacts[i];
    }
    _contacts.resize(kept);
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
        case DeferredKind::CLEAR: ClearNow(); break;
        }
    }
    _deferred.clear();
    --_reporting;
    _flushing = false;
}

// ---- placement and queries ----

void PhysicsWorld::SetTransform(BodyId id, Vector2 position, float angle) {
    if (!IsValid(id)) return;
    BodySlot& body = _bodies[id.index];
    body.position = position;
    if (!(body.angle == angle)) {
        body.angle = angle;
        body.cos = std::cos(angle);
        body.sin = std::sin(angle);
    }
}

Vector2 PhysicsWorld::Position(BodyId id) const { return IsValid(id) ? _bodies[id.index].position : Vector2{}; }
float PhysicsWorld::Angle(BodyId id) const { return IsValid(id) ? _bodies[id.index].angle : 0.0f; }

void PhysicsWorld::SetAwake(BodyId id, bool awake) {
    if (IsValid(id)) _bodies[id.index].awake = awake;
}
bool PhysicsWorld::IsAwake(BodyId id) const { return IsValid(id) && _bodies[id.index].awake; }
bool PhysicsWorld::IsEnabled(BodyId id) const { return IsValid(id) && _bodies[id.index].enabled; }

bool PhysicsWorld::IsValid(BodyId id) const {
    return id.index < _bodies.size() && _bodies[id.index].live && _bodies[id.index].generation == id.generation;
}
bool PhysicsWorld::IsValid(ShapeId id) const {
    return id.index < _shapes.size() && _shapes[id.index].live && _shapes[id.index].generation == id.generation;
}

uint64_t PhysicsWorld::UserData(BodyId id) const { return IsValid(id) ? _bodies[id.index].userData : 0; }
void* PhysicsWorld::UserData(ShapeId id) const { return IsValid(id) ? _shapes[id.index].userData : nullptr; }

BodyId PhysicsWorld::BodyOf(ShapeId id) const {
    if (!IsValid(id)) return {};
    const uint32_t b = _shapes[id.index].body;
    return {b, _bodies[b].generation};
}
uint32_t PhysicsWorld::Category(ShapeId id) const { return IsValid(id) ? _shapes[id.index].category : 0; }
uint32_t PhysicsWorld::Mask(ShapeId id) const { return IsValid(id) ? _shapes[id.index].mask : 0; }

} // namespace engine
