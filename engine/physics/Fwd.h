// Forward declarations of the physics module.
#pragma once

namespace engine {
struct BodyId;
struct ShapeId;
struct BodyDef;
struct CircleDef;
class BeginOverlapListener;
class EndOverlapListener;
class PhysicsWorld;
} // namespace engine
