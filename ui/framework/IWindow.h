// IWindow: what a window offers to other windows (the child-window map holds these).
#pragma once

#include <any>
#include <string_view>
#include <typeinfo>

namespace engine {
class SceneObject;
}

class IWindow {
public:
    virtual ~IWindow() = default;
    /// Shows the window and enters it into the opened-window list.
    virtual void Open() = 0;
    /// Open with a value of any type; the base ignores it.
    virtual void Open(const std::any& info) = 0;
    /// Hides the window after running its quit callbacks.
    virtual void Quit() = 0;
    virtual void RefreshWindow() = 0;
    /// Display hook, run first by every show or hide.
    virtual void OnDisplay(bool isActive) = 0;
    /// isSelf: the object's own flag; otherwise whether it is active in the hierarchy.
    virtual bool IsOpen(bool isSelf) const = 0;
    /// The child window under the type's short name, or null.
    virtual IWindow* GetChild(const std::type_info& type) const = 0;
    virtual IWindow* GetChild(std::string_view key) const = 0;
    virtual engine::SceneObject* GetSceneObject() const = 0;
};
