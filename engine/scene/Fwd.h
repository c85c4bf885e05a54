// Forward declarations of the scene module.
#pragma once

namespace engine {
class SceneObject;
class Component;
class Behaviour;
class Transform;
class Scene;
class SceneManager;
class SceneRuntime;
} // namespace engine
