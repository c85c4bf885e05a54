// Scene: a named set of root objects; the loader replaces the active scene, the persistent one stays.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class SceneObject;

class Scene {
public:
    explicit Scene(std::string name) : _name(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return _name; }
    std::span<const std::unique_ptr<SceneObject>> Roots() const { return _roots; }
    /// The root with this name, or the object at a '/'-path below it.
    SceneObject* Find(std::string_view path) const;

private:
    friend class SceneObject;
    friend class SceneRuntime;
    friend class SceneManager;
    friend void DontDestroyOnLoad(SceneObject* object);
    std::string _name;
    std::vector<std::unique_ptr<SceneObject>> _roots;
};

} // namespace engine
