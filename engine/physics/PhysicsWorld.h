// PhysicsWorld: sensor circles on bodies, category and mask filtering, begin and end overlap reports in a defined
// order, and body changes made inside a report deferred to after it.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/Math.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

// Why our own sweep and prune on x rather than Box2D 2.4. The world asks for overlap detection only: every shape
// is a sensor circle, nothing is pushed or moved by the engine, and every actor stands on one line. Box2D's rules
// can be bent to fit, but only with four additions that are most of this module anyway: a contact filter (its
// own needs both masks to accept the other shape; here either mask is enough), a second begin call per pair (it
// calls once per contact), a queue for every body change made inside a callback (its world is locked during
// Step and asserts), and a sort of the reports (its order is the order in which its broad phase happened to find
// pairs, which no caller can state). It also runs its solver over every body each step to move nothing, and
// stops updating contacts between two sleeping bodies. Measured once while choosing, on the benchmark's line of
// walking actors with the same filter and the same reports, Box2D 2.4.1 took about ten times as long per step
// (68 against 7 µs for 50 bodies, 313 against 28 µs for 200). Sorting the circles' x-extents finds every
// overlap with almost no wasted test on a line, stays nearly sorted from one step to the next, and makes the
// report order a rule of our own. bench/physics_step.cpp prints its cost beside a plain all-pairs loop.

/// An overlap-only 2D world. Owned by whoever makes it (a game world owns one); main thread only.
///
/// Overlap: two enabled circles on different bodies overlap when their discs meet (touching counts), either
/// shape's mask holds a bit of the other's category, they do not share a non-zero group, and neither names a
/// target side that the other's body is not on. Step finds the
/// overlaps that hold now and compares them with those of the previous step: each pair that stopped is reported
/// to the end listener, then each pair that started is reported to both shapes' begin listeners. Pairs are
/// ordered by the shapes' making order (the shape made first is a pair's first shape; pairs sort by first shape,
/// then second), so reports never depend on allocation addresses, slot reuse or positions.
///
/// Changes outside a report: removing a shape or body, or disabling one, ends its overlaps at once (the end
/// listener hears of them inside that call); enabling one makes every overlap that holds at the next step a
/// new begin; a body moved, made, given a shape or put on another side takes part from the next step (a pair
/// its new side forbids ends there, reported as any other end).
///
/// Changes inside a report (any listener call): bodies and shapes made there exist at once (their handles work,
/// they can be placed, put on a side and given shapes) and take part from the next step, as do moves and side
/// changes; removals, enabling changes and Clear
/// are queued and applied, in the order they were asked, once the reports of that call are over (after the
/// step's last report, before Step returns). Reports still due in the same step are made as if the change had
/// not been asked yet. An exception thrown by a listener is logged and the remaining reports go on.
///
/// Sleeping is the owner's bookkeeping only: a body moves only when placed, so overlaps are found the same
/// whether it sleeps or not.
class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// A new body, awake, with no shapes.
    BodyId CreateBody(const BodyDef& def);
    /// Removes the body and its shapes, ending their overlaps; nothing for an invalid handle.
    void RemoveBody(BodyId body);
    /// Attaches a circle; a null handle (nothing made) for an invalid body or a radius that is not positive.
    ShapeId AddCircle(BodyId body, const CircleDef& def);
    /// Removes one shape, ending its overlaps; nothing for an invalid handle.
    void RemoveShape(ShapeId shape);
    /// Switches the body's part in overlaps; disabling ends its overlaps, enabling re-reports them next step.
    void SetEnabled(BodyId body, bool enabled);
    /// Switches one shape's part in overlaps as SetEnabled does a body's, the shape staying on its body with its
    /// place in the making order: a circle that comes and goes many times (an actor's search) is switched instead
    /// of made and removed. Nothing for an invalid handle.
    void SetShapeEnabled(ShapeId shape, bool enabled);
    /// A valid shape that is switched on (its body may still be switched off).
    bool IsShapeEnabled(ShapeId shape) const;
    /// Removes every body and shape without reporting anything; handles made before are invalid afterwards.
    void Clear();

    /// Finds the overlaps that hold now and reports those that ended and those that began. Refused (logged)
    /// when called from a listener.
    void Step();
    /// Makes room for `bodies` bodies and `shapes` shapes live at once, in the slots, the free lists, the lanes
    /// made so far and the overlap tables, so a world that stays within that makes, removes and steps them without
    /// allocating. Nothing is laid out again: positions and report order stay as they are.
    void Reserve(size_t bodies, size_t shapes);

    /// Places the body: `position` in world units, `angle` in radians (it turns the shapes' offsets).
    void SetTransform(BodyId body, Vector2 position, float angle);
    /// What an owner's sync does with a body each tick, with one look-up: placed at `position()`, turned to
    /// `angle()` (asked only then) and woken when it stands elsewhere; otherwise put to sleep when `sleepsUnmoved`,
    /// else woken. Nothing, and nothing asked, for an invalid handle.
    template <class PositionOf, class AngleOf>
    void Follow(BodyId body, PositionOf&& position, AngleOf&& angle, bool sleepsUnmoved);
    class FollowPass;
    /// A pass of syncs that makes and removes no body while it lasts: Follow for each body without the world's
    /// look-ups. Valid until a body is made or removed.
    FollowPass Followers();
    // Position, IsAwake, SetAwake and IsValid(BodyId) are inline, below the class: a sync asks them of every body.
    Vector2 Position(BodyId body) const;
    float Angle(BodyId body) const;
    void SetAwake(BodyId body, bool awake);
    bool IsAwake(BodyId body) const;
    bool IsEnabled(BodyId body) const;
    /// Puts the body on `side` (0 is none); its shapes pair by it from the next step, like a move.
    void SetSide(BodyId body, uint32_t side);
    /// The body's side; 0 for none or an invalid handle.
    uint32_t Side(BodyId body) const;

    bool IsValid(BodyId body) const;
    bool IsValid(ShapeId shape) const;
    /// The body's user data; 0 for an invalid handle.
    uint64_t UserData(BodyId body) const;
    /// The shape's user data; null for an invalid handle.
    void* UserData(ShapeId shape) const;
    /// The body the shape belongs to; null for an invalid handle.
    BodyId BodyOf(ShapeId shape) const;
    uint32_t Category(ShapeId shape) const;
    uint32_t Mask(ShapeId shape) const;
    /// The one side the shape pairs with; 0 for any (or an invalid handle).
    uint32_t TargetSide(ShapeId shape) const;

    /// The listener told of every ended overlap; may be null. Not owned: it must outlive its use here.
    void SetEndListener(EndOverlapListener* listener) { _endListener = listener; }
    /// True while a listener runs: changes asked now are deferred as described above.
    bool IsReporting() const { return _reporting > 0; }

    size_t BodyCount() const { return _bodyCount; }
    size_t ShapeCount() const { return _shapeCount; }
    /// Overlapping pairs as of the last step, less those ended since.
    size_t ContactCount() const { return _contactCount; }

private:
    static constexpr uint32_t NO_INDEX = 0xFFFFFFFFu;

    /// What every sync and every step reads of a body, kept to half a cache line so that a crowd's bodies are
    /// walked in few lines; the rest of a body is in BodyLinks.
    struct alignas(32) BodySlot {
        Vector2 position;
        float angle = 0;
        float cos = 1;
        float sin = 0;
        uint32_t side = 0;
        uint32_t generation = 0;
        bool live = false;
        bool enabled = true;
        bool awake = true;
        /// Its angle turns the shapes' offsets; most bodies never turn, and theirs are only added.
        bool turned = false;
    };
    static_assert(sizeof(BodySlot) == 32);
    /// A body's owner value and its shape list, read only when shapes come and go.
    struct BodyLinks {
        uint64_t userData = 0;
        uint32_t firstShape = NO_INDEX;
        uint32_t lastShape = NO_INDEX;
    };
    struct ShapeSlot {
        Vector2 offset;
        float radius = 0;
        uint32_t category = 0;
        uint32_t mask = 0;
        uint32_t group = 0;
        uint32_t targetSide = 0;
        void* userData = nullptr;
        BeginOverlapListener* listener = nullptr;
        uint32_t generation = 0;
        uint32_t body = NO_INDEX;
        uint32_t next = NO_INDEX;
        /// Row and column in the pair tables; positions rise with making order.
        uint32_t position = NO_INDEX;
        /// Pairs it is in as of the last step, less those ended since: how many a removal has to find.
        uint32_t contacts = 0;
        bool live = false;
        /// Switched on (SetShapeEnabled); a shape switched off is in no lane and not loose.
        bool enabled = true;
        /// The slot is listed in `_loose` (it may have been freed, or reused, since).
        bool loose = false;
    };
    /// A shape as swept: what never changes of it (copied when it joins a lane) and where it is this step. A lane
    /// refreshes its proxies from the bodies alone, so a step reads no shape slot unless shapes were freed.
    struct Proxy {
        /// The left end of its extent on x (centreX - radius, in double as every pair test is).
        double minX = 0;
        float centreX = 0;
        float centreY = 0;
        float radius = 0;
        Vector2 offset;
        uint32_t shape = 0;
        /// The shape's generation when it joined: a proxy whose slot was freed (or reused) since is dropped.
        uint32_t generation = 0;
        uint32_t body = 0;
        uint32_t category = 0;
        uint32_t mask = 0;
        /// Its row and column in the pair tables; kept in step by Relayout. Live shapes' positions rise with
        /// their making order, so (minX, position) sorts a lane as (minX, making order) does.
        uint32_t position = 0;
    };
    /// The swept shapes of one group that accept something (or accept nothing), on one side and naming one target
    /// side, sorted by (minX, making order).
    struct Lane {
        uint32_t group = 0;
        uint32_t side = 0;
        uint32_t targetSide = 0;
        bool passive = false;
        std::vector<Proxy> proxies;
        /// Refreshed in this step: its proxies stand where their bodies stand now. A lane with nothing to pair with
        /// is left as it was, places and order from the last step it was swept in.
        bool fresh = false;
        /// Left unrefreshed in a step that followed a free: a proxy of a shape freed since may still be in it, so
        /// its next refresh asks the slots instead of the freed bits (which only tell of the last step's frees).
        bool mayHoldFreed = false;
        /// A shape of it was switched off since the last sweep: the next sweep refreshes it, partners or not, and
        /// drops that shape's proxy by the freed bits (its slot, still live, would not tell).
        bool switchedOff = false;
    };
    /// Two overlapping shapes (slots), the one made first first.
    struct Contact {
        uint32_t first = 0;
        uint32_t second = 0;
    };
    enum class DeferredKind : uint8_t { REMOVE_BODY, REMOVE_SHAPE, ENABLE, DISABLE, ENABLE_SHAPE, DISABLE_SHAPE, CLEAR };
    struct Deferred {
        DeferredKind kind = DeferredKind::CLEAR;
        BodyId body;
        ShapeId shape;
    };

    static void Place(BodySlot& body, Vector2 position, float angle);
    /// Fills `out` for a shape that takes part in this step; false (nothing written) for one that does not.
    bool MakeProxy(uint32_t shape, Proxy& out) const;
    /// Where a shape at `offset` on the body stands now; false for a body that takes no part in this step.
    static bool Placement(const BodySlot& body, Vector2 offset, float& x, float& y);
    /// Places `proxy` where its body stands now; false for a body that takes no part in this step.
    static bool PlaceProxy(const BodySlot& body, Proxy& proxy);
    /// Marks this step's pairs in `_now`.
    void Sweep();
    /// Whether a shape of one lane may pair with a shape of the other (or of the same, given twice).
    static bool LanesMayPair(const Lane& a, const Lane& b);
    /// Whether the lane is to be swept this step: it holds shapes and a lane it may pair with (itself
    /// included, given two shapes) holds some too.
    bool LaneHasPartners(size_t lane) const;
    /// Places the lane's proxies where their bodies stand now and sorts them, dropping those of freed shapes
    /// (`freedBits`: as the freed bits tell) and listing as loose those whose bodies take no part or changed side.
    void RefreshLane(Lane& lane, bool freedBits);
    /// RefreshLane's walk; without `MayHoldFreed` it drops nothing by the freed bits or the slots.
    template <bool MayHoldFreed>
    void PlaceLane(Lane& lane, bool freedBits, bool askSlots);
    /// Lists a shape that no lane holds, to be tried at the next sweep.
    void MarkLoose(uint32_t shape);
    /// The lane a shape is swept in, made the first time it is needed.
    Lane& LaneOf(const ShapeSlot& shape);
    /// The lane a shape is swept in, or null while there is none.
    Lane* FindLane(const ShapeSlot& shape);
    /// Every pair within one lane, then every pair with one shape in each lane.
    void SweepLane(const std::vector<Proxy>& lane);
    void SweepLanes(const std::vector<Proxy>& left, const std::vector<Proxy>& right);
    /// Lists the pairs that ended and began from `_was` and `_now`; `_now` becomes `_was` and is emptied.
    void Compare();
    /// Gives the live shapes positions 0, 1, ... in making order, in tables wide enough for `needed` shapes.
    void Relayout(size_t needed);
    /// The positions Relayout gives tables for when `needed` shapes are live.
    static size_t TableCapacity(size_t needed);

    void RemoveBodyNow(BodyId body);
    void RemoveShapeNow(ShapeId shape);
    void DisableNow(BodyId body);
    void EnableShapeNow(ShapeId shape);
    void DisableShapeNow(ShapeId shape);
    void ClearNow();
    void FreeShape(uint32_t shape);
    /// Moves every contact of a shape at the sorted `positions` out of `_was` into `_lost`, in pair order.
    void TakeContacts(const std::vector<uint32_t>& positions);
    /// The positions of the body's shapes, sorted, in `_taken`.
    void CollectPositions(uint32_t body);
    void ReportLost();
    void ReportEnd(const Contact& contact);
    void ReportBegin(uint32_t own, uint32_t other);
    /// Applies the queued changes once the outermost report is over.
    void Flush();

    std::vector<BodySlot> _bodies;
    /// Beside `_bodies`, slot for slot.
    std::vector<BodyLinks> _bodyLinks;
    std::vector<ShapeSlot> _shapes;
    std::vector<uint32_t> _freeBodies;
    std::vector<uint32_t> _freeShapes;
    size_t _bodyCount = 0;
    size_t _shapeCount = 0;
    /// A shape was freed since the last sweep: some lane may hold a proxy of a shape that is gone.
    bool _shapesFreed = false;
    /// A body changed side since the last sweep: every lane is refreshed, so that its shapes leave their lane in
    /// that very step, as they would from a lane swept every step.
    bool _sidesChanged = false;
    /// A bit per shape slot: freed since the last sweep. A lane's proxy of such a slot is the shape that was
    /// freed (a new shape in the slot is not in a lane before the sweep), so a lane the sweep refreshes drops it
    /// without reading the slots, which a crowd's searches, coming and going, would have it do in most steps.
    std::vector<uint64_t> _freedSlots;

    /// The shapes swept in the last step, by lane; a lane is kept, with its storage, once made.
    std::vector<Lane> _lanes;
    /// Slots of shapes that no lane holds: made since the last sweep, moved to another side, or taking no part.
    std::vector<uint32_t> _loose;

    // The pairs live in two bit tables of `_capacity` rows by `_capacity` columns (`_rowWords` words a row): a
    // pair sets the bit in its first shape's row and its second shape's column. Read row by row and bit by bit
    // the tables give pairs in report order with no sort, and comparing two steps is one pass over words, most of
    // which hold unchanged. A removed shape leaves its position empty until the positions run out or the empty
    // ones grow many; then the live shapes are packed again (Relayout). The capacity is a quarter more than the
    // live shapes, so memory grows with their square: two tables of 74 KB each for 600 shapes, of 5 KB for 100.
    /// The shape at each position (NO_INDEX for an empty one); positions below `_positionCount` were handed out.
    std::vector<uint32_t> _positionShape;
    size_t _positionCount = 0;
    size_t _capacity = 0;
    size_t _rowWords = 0;
    /// Overlapping pairs as of the last step, less those ended since.
    std::vector<uint64_t> _was;
    /// This step's pairs between Sweep and Compare; all zero at any other time.
    std::vector<uint64_t> _now;
    /// A bit per position: Sweep marked a pair in its row of `_now`; all zero outside a step, as `_now` is.
    std::vector<uint64_t> _rowMarks;
    /// A bit per position: its row of `_was` may hold a pair. Set by every step that leaves one there, cleared by
    /// the first that leaves none; a removal does not clear it, which costs only a look at an empty row.
    std::vector<uint64_t> _rowHeld;
    size_t _contactCount = 0;
    std::vector<uint32_t> _remap;
    std::vector<uint32_t> _taken;
    std::vector<uint64_t> _takenColumns;

    std::vector<Contact> _ended;
    std::vector<Contact> _begun;
    std::vector<Contact> _lost;
    std::vector<Deferred> _deferred;

    EndOverlapListener* _endListener = nullptr;
    int _reporting = 0;
    bool _flushing = false;
};

/// Follow, as PhysicsWorld::Follow does it, over the bodies as they were when the pass began.
class PhysicsWorld::FollowPass {
public:
    template <class PositionOf, class AngleOf>
    void Follow(BodyId id, PositionOf&& positionOf, AngleOf&& angle, bool sleepsUnmoved) const {
        if (id.index >= _count) return;
        BodySlot& body = _bodies[id.index];
        if (!body.live || body.generation != id.generation) return;
        const Vector2 position = positionOf();
        if (!(body.position == position)) {
            Place(body, position, angle());
            body.awake = true;
        } else {
            body.awake = !sleepsUnmoved;
        }
    }

private:
    friend class PhysicsWorld;
    FollowPass(BodySlot* bodies, size_t count) : _bodies(bodies), _count(count) {}
    BodySlot* _bodies;
    size_t _count;
};

inline PhysicsWorld::FollowPass PhysicsWorld::Followers() { return {_bodies.data(), _bodies.size()}; }

inline bool PhysicsWorld::IsValid(BodyId id) const {
    return id.index < _bodies.size() && _bodies[id.index].live && _bodies[id.index].generation == id.generation;
}
inline Vector2 PhysicsWorld::Position(BodyId id) const { return IsValid(id) ? _bodies[id.index].position : Vector2{}; }
inline void PhysicsWorld::SetAwake(BodyId id, bool awake) {
    if (IsValid(id)) _bodies[id.index].awake = awake;
}
inline bool PhysicsWorld::IsAwake(BodyId id) const { return IsValid(id) && _bodies[id.index].awake; }

inline void PhysicsWorld::Place(BodySlot& body, Vector2 position, float angle) {
    body.position = position;
    if (!(body.angle == angle)) {
        body.angle = angle;
        body.cos = std::cos(angle);
        body.sin = std::sin(angle);
        body.turned = !(body.cos == 1 && body.sin == 0);
    }
}

template <class PositionOf, class AngleOf>
inline void PhysicsWorld::Follow(BodyId id, PositionOf&& positionOf, AngleOf&& angle, bool sleepsUnmoved) {
    Followers().Follow(id, positionOf, angle, sleepsUnmoved);
}

} // namespace engine
