// SingletonRoot: the one scene object ("ManagerRoot") that every scene-spanning manager lives under.
#pragma once

#include <string>
#include <string_view>
#include <typeinfo>

namespace engine {
class SceneObject;
}

/// Finds the manager root of the current Application (held there as a Ref, so a new Application starts without one).
class SingletonRoot {
public:
    static constexpr std::string_view SingletonRootName = "ManagerRoot";

    /// The root, created (and kept across scene loads) when absent; nullptr only when no scene runtime exists.
    static engine::SceneObject* GetRootInstance();
    /// Destroys the root and every manager under it at once.
    static void DestroyInstance();
    /// Whether a scene runtime exists, i.e. the game is running.
    static bool IsRunning();
    /// Stops the run (an engine assertion: logged, then abort) naming the manager `type` that Instance() was asked
    /// for and nobody made. Not a throw: the callback boundaries would log it and carry on without the manager.
    [[noreturn]] static void MissingManager(const std::type_info& type);
    /// The class name of a type without namespaces, e.g. "UserManager".
    static std::string BareTypeName(const std::type_info& type);
};
