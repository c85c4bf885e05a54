// UiBaseWindow: base of every screen, popup and docked panel: display versus open, one-shot quit callbacks,
// back panel, loading cover and the event-popup hook.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Object.h"
#include "engine/routine/Routine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiBehaviour.h"
#include "ui/framework/IWindow.h"
#include "ui/framework/UiWindowType.h"

namespace engine {
class Canvas;
class RectTransform;
class TemplateBuildContext;
class TemplateValue;
class Transform;
} // namespace engine

/// A window is a component on its own scene object, made from the template named after its class by the window
/// registry, kept there and shown or hidden rather than destroyed. Overrides of Open and Quit call the base first.
class UiBaseWindow : public engine::UiBehaviour, public IWindow {
public:
    /// A quit callback: no arguments, no result.
    using QuitCB = std::function<void()>;
    /// The window kind: whether the registry may make it the current window.
    enum class WINDOW_TYPE : int32_t { WINDOW = 0, POPUP_WINDOW = 1, STATIC_WINDOW = 2, MAX = 3 };

    UiBaseWindow() = default;

    // IWindow.
    void Open() override;
    /// The base ignores the argument and opens.
    void Open(const std::any& info) override;
    void Quit() override;
    /// Empty in the base.
    void RefreshWindow() override {}
    /// Base: on hide drops every quit callback and hides the loading cover.
    void OnDisplay(bool isActive) override;
    bool IsOpen(bool isSelf) const final;
    IWindow* GetChild(const std::type_info& type) const final;
    IWindow* GetChild(std::string_view key) const final;
    engine::SceneObject* GetSceneObject() const final;

    virtual WINDOW_TYPE GetWindow() const { return WINDOW_TYPE::WINDOW; }
    /// Queues this window on the registry's event-popup queue.
    virtual void AddOpenEvent();
    virtual void RemoveOpenEvent();
    /// Enters the loading state when the window has a loading cover.
    virtual void Initialize();
    /// Leaves the loading state and runs the one-shot init callback.
    virtual void InitializeFinish();
    /// Close-button handler: Quit.
    virtual void OnClickX() { Quit(); }
    /// A routine that waits one frame; nothing starts it in the base.
    virtual engine::Routine CoRefresh();
    /// Shows or hides: display hook, object, canvas component, this component. Touches no list of its own; a
    /// window on screen that hides tells the registry it left (UIManager::OnWindowClosed).
    virtual void SetDisplay(bool display);

    /// Appends a one-shot quit callback; returns the window so that Open can be chained.
    UiBaseWindow* SetQuitCallBack(QuitCB callback);
    /// Number of quit callbacks waiting for the next quit.
    size_t QuitCallBackCount() const { return _quitCB.size(); }
    /// Replaces the one-shot init callback.
    void SetInitFinishCallBack(std::function<void()> callback) { _initCB = std::move(callback); }
    bool IsInitialize() const { return IsInitialized; }

    UI_WINDOW_TYPE CurrrentWindowType() const { return _currentWindowType; }

    engine::Transform* CachedTransform();
    engine::RectTransform* CachedRectTransform();
    engine::SceneObject* CachedSceneObject();
    engine::Canvas* CachedCanvas();
    engine::Canvas* GetCanvas() const { return _cachedCanvas.Get(); }
    engine::SceneObject* GetLoading() const { return _windowLoading.Get(); }
    engine::SceneObject* GetBackPanel() const { return _backPanel.Get(); }

    /// Registers a child window under the type's short name (an existing entry stays); the window as T or null.
    template <class T> T* AddChild(UiBaseWindow* window);
    template <class T> T* AddChild(std::string_view key, UiBaseWindow* window);
    /// The child under T's short name (or `key`) when it is a T.
    template <class T> T* GetChild() const;
    template <class T> T* GetChild(std::string_view key) const;

    /// Reads the window settings every template may carry: "IsStaticWindow", "IsLobbyWindow",
    /// "currentWindowType" (number), "backPanel" and "windowLoading" (node names). Subclasses add their own.
    virtual void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

    /// Registry key (class name); written by the registry when it creates the window.
    std::string UIKey;
    bool IsStaticWindow = false;
    bool IsLobbyWindow = false;
    bool IsInitialized = true;

protected:
    /// Caches the transform, the scene object and the canvas component.
    void OnCreate() override;
    /// A window destroyed while on screen leaves it for the registry (the event-popup queue moves on).
    void OnDestroy() override;

    /// The component T on the template node named `nodeName` (the field's name) below this window; logs an
    /// error naming the template and the field when it is missing, unless `optional`.
    template <class T> T* BindNode(std::string_view nodeName, bool optional = false);
    /// The node itself.
    engine::SceneObject* BindObject(std::string_view nodeName, bool optional = false);

    std::map<std::string, engine::Ref<UiBaseWindow>, std::less<>> _windows;
    engine::Ref<engine::SceneObject> _backPanel;
    engine::Ref<engine::SceneObject> _windowLoading;
    UI_WINDOW_TYPE _currentWindowType = UI_WINDOW_TYPE::NONE;
    std::function<void()> _initCB;
    engine::Ref<engine::Transform> _cachedTransform;
    engine::Ref<engine::RectTransform> _cachedRectTransform;
    engine::Ref<engine::SceneObject> _cachedSceneObject;
    engine::Ref<engine::Canvas> _cachedCanvas;
    std::vector<QuitCB> _quitCB;

private:
    /// Shown by SetDisplay(true) and not hidden since: only such a window can leave the screen.
    bool _displayed = false;
    static std::string TypeKey(const std::type_info& type);
    void MissingNode(std::string_view nodeName, std::string_view what) const;
};

template <class T>
T* UiBaseWindow::AddChild(UiBaseWindow* window) {
    return AddChild<T>(TypeKey(typeid(T)), window);
}

template <class T>
T* UiBaseWindow::AddChild(std::string_view key, UiBaseWindow* window) {
    if (!_windows.contains(key)) _windows.emplace(std::string(key), engine::Ref<UiBaseWindow>(window));
    return dynamic_cast<T*>(window);
}

template <class T>
T* UiBaseWindow::GetChild() const {
    return GetChild<T>(TypeKey(typeid(T)));
}

template <class T>
T* UiBaseWindow::GetChild(std::string_view key) const {
    auto it = _windows.find(key);
    return it == _windows.end() ? nullptr : dynamic_cast<T*>(it->second.Get());
}

template <class T>
T* UiBaseWindow::BindNode(std::string_view nodeName, bool optional) {
    engine::SceneObject* node = BindObject(nodeName, optional);
    if (!node) return nullptr;
    T* component = node->GetComponent<T>();
    if (!component && !optional) MissingNode(nodeName, "has not the component the field needs");
    return component;
}
