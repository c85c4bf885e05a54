// UIManager: the window registry: templates by class name, open windows and the current one, the event-popup
// queue, floating windows and the clearing on a scene change.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/singleton/MonoSingleton.h"
#include "engine/base/Object.h"
#include "ui/framework/UiBaseWindow.h"
#include "ui/framework/UiWindowType.h"

namespace engine {
struct ObjectLife;
class Transform;
struct WindowTemplate;
} // namespace engine

/// Scene-spanning singleton. Every reference it holds is non-owning: windows belong to the scene and a
/// destroyed one tests as absent. Main thread only.
class UIManager : public MonoSingleton<UIManager> {
public:
    /// Folder of the window templates among the resources, and the name of their bundle.
    static constexpr std::string_view UiTemplateFolder = "ui/";
    static constexpr std::string_view UiTemplateBundle = "ui";
    /// A parsed template shared by every instantiation.
    using TemplatePtr = std::shared_ptr<const engine::WindowTemplate>;

    // Registry.
    /// The live entry under the key (possibly a destroyed window, which tests as absent), or null.
    UiBaseWindow* FindWindowUI(std::string_view key) const;
    /// The window of the key, created from its template under `parent` when needed; shown or hidden by isActive.
    /// Null when there is no template or the template's root has no window component.
    UiBaseWindow* CreateWindowUI(std::string_view key, engine::Transform* parent, bool isActive);
    /// The template of the key from the UI bundle or the built-in resources, or null.
    TemplatePtr LoadWindowUI(std::string_view key);
    void RemoveWindowUI(std::string_view key);
    /// Registers under the key when the key is free.
    void AddWindowUI(std::string_view key, UiBaseWindow* window);
    /// Parks a live window in the preload map.
    void CachedPreLoad(std::string_view key);
    void HideWindowUI(UiBaseWindow* window, bool isRemove);
    void HideWindowUI(engine::Transform* transform, bool isRemove);
    void HideWindowUI(std::string_view key, bool isRemove);

    // Open windows and the current window.
    void AddOpenWindow(UiBaseWindow* window);
    void RemoveOpenWindow(UiBaseWindow* window);
    void SetCurrentWindow(UiBaseWindow* window);
    UI_WINDOW_TYPE CurrentWindowType() const;
    UiBaseWindow* CurrentWindow() const { return _currentBaseWindow.Get(); }
    /// The open windows in the order they were opened (entries of destroyed windows test as absent).
    const std::vector<engine::Ref<UiBaseWindow>>& OpenedWindows() const { return _listOpenedWindow; }

    // Event-popup queue: popups raised by game events, shown one after another. The registry itself moves the
    // queue on when the popup on screen leaves it (quit, hidden or destroyed), so no hide can stall it; a popup
    // destroyed while it waits is skipped.
    void AddEventWindow(UiBaseWindow* window);
    /// Takes the window out of the queue; one queued behind a popup on screen still opens when that one leaves.
    void RemoveEventWindow(UiBaseWindow* window);
    bool IsEmptyEventWindow() const { return _eventWindows.empty(); }
    const std::vector<engine::Ref<UiBaseWindow>>& EventWindows() const { return _eventWindows; }
    /// Runs `action` once, the next time the window leaves the screen (quit, hidden or destroyed).
    void WhenClosed(UiBaseWindow* window, std::function<void()> action);
    /// Called by a window as it leaves the screen: it leaves the queue, the popups queued behind it open, and
    /// its close actions run. `dying` when it goes with its object (a follower dying with it is skipped too).
    void OnWindowClosed(UiBaseWindow* window, bool dying = false);

    // Floating windows.
    void AddFloatingUI(UiBaseWindow* window);
    void RemoveFloatingUI(UiBaseWindow* window);
    UiBaseWindow* GetLastFloatingWindow() const;
    void QuitAndRemoveLastFloatingUI();
    /// Quits every floating window, last first.
    void ClearAllPopup();

    // Clearing and message shortcuts.
    /// Drops the entries of present windows that are neither static nor lobby windows.
    void ClearUIManager();
    void ClearDynamicRepository() { ClearUIManager(); }
    /// Fills the static message box with an error (title "ERROR", one button); does not open it.
    void CreateErrorWindow(std::string_view message, std::function<void(bool)> callback);
    /// Fills the static message box with two buttons and their captions; does not open it.
    void CreateDoubleButtonSystemWindow(std::string_view message, std::string_view caption1, std::string_view caption2,
                                        std::function<void(bool)> callback);

    /// Number of template loads that reached the resources (each key once per run).
    int TemplateLoadCount() const { return _templateLoads; }

private:
    using WindowMap = std::map<std::string, engine::Ref<UiBaseWindow>, std::less<>>;
    /// What happens when a window leaves the screen: a popup queued behind it opens, or an action runs. The
    /// window is known by its life token, which outlives it and is never shared with a later window.
    struct CloseLink {
        std::shared_ptr<engine::ObjectLife> window;
        engine::Ref<UiBaseWindow> follower;
        std::shared_ptr<engine::ObjectLife> followerLife;
        std::function<void()> action;
    };
    /// Runs the links of the window of `life`, taken out of the list first (what they run may add links).
    void RunCloseLinks(const std::shared_ptr<engine::ObjectLife>& life, const engine::SceneObject* dyingRoot);
    void DropDeadEventWindows();

    WindowMap _uiBaseWindows;
    WindowMap _uiPreloadWindows;
    std::vector<engine::Ref<UiBaseWindow>> _listFloatingUI;
    std::vector<engine::Ref<UiBaseWindow>> _eventWindows;
    std::vector<CloseLink> _closeLinks;
    std::vector<engine::Ref<UiBaseWindow>> _listOpenedWindow;
    engine::Ref<UiBaseWindow> _currentBaseWindow;
    std::map<std::string, TemplatePtr, std::less<>> _templates;
    int _templateLoads = 0;
};
