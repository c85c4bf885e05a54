// Scene lookups.
#include "engine/scene/Scene.h"

#include "engine/scene/SceneObject.h"

namespace engine {

// Resolves a path's first name among the roots and leaves the rest to SceneObject::Find.
Scene::~Scene() = default;

SceneObject* Scene::Find(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (auto& root : _roots) {
        if (root->Name() != head || root->DestroyQueued()) continue;
        if (slash == std::string_view::npos) return root.get();
        // Roots can share a name, so a miss below one moves on to the next.
        if (SceneObject* found = root->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

} // namespace engine
