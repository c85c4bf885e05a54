// Handles, definition structs and listener interfaces of the overlap-only physics world (light: no world inside).
#pragma once

#include <cstdint>

#include "engine/base/Math.h"

namespace engine {

class PhysicsWorld;
class BeginOverlapListener;

/// Every category bit: a mask that accepts everything.
inline constexpr uint32_t ALL_CATEGORIES = 0xFFFFFFFFu;

/// A body's handle: its slot and that slot's generation, so the handle of a removed body never names a later one.
/// The default handle is null.
struct BodyId {
    uint32_t index = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
    bool operator==(const BodyId&) const = default;
};

/// A shape's handle, made the same way as a body's; the default handle is null.
struct ShapeId {
    uint32_t index = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
    bool operator==(const ShapeId&) const = default;
};

/// What a new body starts with. Positions are world units taken one to one; the angle is in radians.
struct BodyDef {
    Vector2 position{};
    float angle = 0;
    /// The owner's value, handed back by PhysicsWorld::UserData (the game keeps its entity guid here).
    uint64_t userData = 0;
    /// A disabled body takes no part in overlaps.
    bool enabled = true;
    /// The side the body is on (a team, say), for shapes that name a target side; 0 is none.
    uint32_t side = 0;
};

/// A sensor circle attached to a body: its centre is the body's position plus `offset` turned by the body's angle.
struct CircleDef {
    /// Must be positive and finite; otherwise no shape is made.
    float radius = 0;
    Vector2 offset{};
    /// The category bit (or bits) this shape belongs to.
    uint32_t category = 1;
    /// The categories this shape collides with; a pair is considered when either shape's mask holds a bit of the
    /// other's category.
    uint32_t mask = ALL_CATEGORIES;
    /// Shapes of the same non-zero group never overlap one another, whatever their masks say; 0 is no group.
    /// For shapes whose pairs can never matter to the owner: such a pair is not even looked at.
    uint32_t group = 0;
    /// When not 0, the one side this shape overlaps: a shape of a body on another side (or on none) is never
    /// paired with it, whatever the masks say. For a shape whose owner drops every other side's pairs anyway.
    uint32_t targetSide = 0;
    /// The owner's value, handed back by PhysicsWorld::UserData; never read by the world.
    void* userData = nullptr;
    /// Told when this shape starts to overlap another; may be null. Not owned: it must outlive the shape.
    BeginOverlapListener* listener = nullptr;
};

/// Told when a shape starts to overlap another. For a new pair the first shape's listener is called with
/// (first, second), then the second shape's with (second, first).
class BeginOverlapListener {
public:
    virtual ~BeginOverlapListener() = default;
    /// `own` is the shape that carries this listener, `other` the shape it now overlaps.
    virtual void OnBeginOverlap(PhysicsWorld& world, ShapeId own, ShapeId other) = 0;
};

/// Told, world-wide, when two shapes stop overlapping; the shapes come in the pair's order.
class EndOverlapListener {
public:
    virtual ~EndOverlapListener() = default;
    /// Both shapes are still valid during the call, even when the end comes from removing one of them.
    virtual void OnEndOverlap(PhysicsWorld& world, ShapeId first, ShapeId second) = 0;
};

} // namespace engine
