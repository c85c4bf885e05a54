// The base window: display, open and quit, quit callbacks, loading state and child windows.
#include "ui/framework/UiBaseWindow.h"

#include "core/singleton/SingletonRoot.h"
#include "engine/templates/TemplateInstantiator.h"
#include "engine/templates/TemplateValue.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "ui/framework/UIManager.h"

// Runs the life of a window on one scene object. Open shows it and adds it to the UIManager's open
// windows; Quit runs the quit callbacks, hides it and removes it again, and both go through
// SetDisplay for the visible part. _displayed records whether the window is on screen, so that
// hiding or destroying it can be reported to the UIManager. Hooks and callbacks may destroy the
// window, so SetDisplay and Quit hold a reference to it and test that before going on. OnCreate
// fills the cached references, and the Cached getters fill any that are still unset.
void UiBaseWindow::OnCreate() {
    _cachedTransform = &GetTransform();
    _cachedRectTransform = dynamic_cast<engine::RectTransform*>(&GetTransform());
    _cachedSceneObject = &Owner();
    _cachedCanvas = Owner().GetComponent<engine::Canvas>();
}

void UiBaseWindow::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& context) {
    // The current field values are the defaults, so a setting the template leaves out keeps what
    // the class gave it.
    IsStaticWindow = p.GetBool("IsStaticWindow", IsStaticWindow);
    IsLobbyWindow = p.GetBool("IsLobbyWindow", IsLobbyWindow);
    _currentWindowType = static_cast<UI_WINDOW_TYPE>(p.GetInt("currentWindowType", static_cast<int>(_currentWindowType)));
    engine::Ref<UiBaseWindow> self(this);
    for (const auto& binding : {std::pair{"backPanel", &_backPanel}, std::pair{"windowLoading", &_windowLoading}}) {
        // Named copies: a lambda cannot capture structured bindings on every compiler we build with.
        const char* key = binding.first;
        auto* field = binding.second;
        const std::string node = p.GetString(key);
        if (node.empty()) continue;
        context.AfterBuild([self, node, field, key, &context] {
            engine::SceneObject* found = context.FindNode(node);
            // The field pointer points into the window, so it is written only while the window
            // still exists.
            if (!found) context.Error(std::string(key) + ": no node \"" + node + "\"");
            else if (self) *field = found;
        });
    }
}

void UiBaseWindow::SetDisplay(bool display) {
    engine::Ref<UiBaseWindow> self(this);
    // Worked out before the flag is overwritten: hiding twice in a row reports the window as
    // closed only the first time.
    const bool left = _displayed && !display;
    _displayed = display;
    OnDisplay(display);
    // An OnDisplay override may destroy the window, after which no member may be touched.
    if (!self) return;
    Owner().SetActive(display);
    if (engine::Canvas* canvas = _cachedCanvas.Get()) canvas->SetEnabled(display);
    SetEnabled(display);
    // Tested again because switching the object and components off can run further code.
    if (left && self && !UIManager::IsNull()) UIManager::Instance().OnWindowClosed(this);
}

void UiBaseWindow::OnDestroy() {
    // A window that is already hidden does not report again, and without a UIManager, as during
    // shutdown, the report is skipped.
    if (_displayed && !UIManager::IsNull()) UIManager::Instance().OnWindowClosed(this, true);
    _displayed = false;
    engine::UiBehaviour::OnDestroy();
}

void UiBaseWindow::OnDisplay(bool isActive) {
    if (isActive) return;
    // A plain SetDisplay(false) therefore drops waiting quit callbacks without running them; only
    // Quit runs them.
    _quitCB.clear();
    if (engine::SceneObject* loading = _windowLoading.Get()) loading->SetActive(false);
}

void UiBaseWindow::Open() {
    SetDisplay(true);
    if (engine::SceneObject* back = _backPanel.Get()) back->SetActive(true);
    UIManager::Instance().AddOpenWindow(this);
}

void UiBaseWindow::Open(const std::any& info) {
    (void)info;
    Open();
}

void UiBaseWindow::Quit() {
    engine::Ref<UiBaseWindow> self(this);
    if (engine::SceneObject* back = _backPanel.Get()) back->SetActive(false);
    // The callbacks present now run once; whatever they add to this window is dropped by the hide below.
    std::vector<QuitCB> callbacks = std::move(_quitCB);
    // A moved-from vector has unspecified content, so it is emptied explicitly. A callback that
    // calls Quit again then finds nothing to run twice.
    _quitCB.clear();
    for (QuitCB& callback : callbacks) {
        if (callback) callback();
        // If a callback destroys the window, the remaining callbacks are skipped.
        if (!self) return;
    }
    // Also for a window that is not on screen: a quit always lets what waits on it go on.
    UIManager::Instance().OnWindowClosed(this);
    if (!self) return;
    SetDisplay(false);
    if (!self) return;
    UIManager::Instance().RemoveOpenWindow(this);
}

UiBaseWindow* UiBaseWindow::SetQuitCallBack(QuitCB callback) {
    _quitCB.push_back(std::move(callback));
    return this;
}

void UiBaseWindow::AddOpenEvent() { UIManager::Instance().AddEventWindow(this); }
void UiBaseWindow::RemoveOpenEvent() { UIManager::Instance().RemoveEventWindow(this); }

void UiBaseWindow::Initialize() {
    engine::SceneObject* loading = _windowLoading.Get();
    // Without a loading cover IsInitialized stays as it is, true by default, so such a window
    // counts as ready at once.
    if (!loading) return;
    loading->SetActive(true);
    IsInitialized = false;
}

void UiBaseWindow::InitializeFinish() {
    if (engine::SceneObject* loading = _windowLoading.Get()) loading->SetActive(false);
    IsInitialized = true;
    if (_initCB) {
        // Moved out before the call, so the callback can set a new init callback without it being
        // cleared afterwards.
        auto callback = std::move(_initCB);
        _initCB = nullptr;
        callback();
    }
}

engine::Routine UiBaseWindow::CoRefresh() { co_await engine::NextFrame{}; }

// With isSelf false, an inactive parent also makes the window count as closed.
bool UiBaseWindow::IsOpen(bool isSelf) const { return isSelf ? Owner().ActiveSelf() : Owner().ActiveInHierarchy(); }

IWindow* UiBaseWindow::GetChild(const std::type_info& type) const { return GetChild(TypeKey(type)); }

IWindow* UiBaseWindow::GetChild(std::string_view key) const {
    auto it = _windows.find(key);
    // Null covers both an unknown key and a child that has since been destroyed.
    return it == _windows.end() ? nullptr : it->second.Get();
}

engine::SceneObject* UiBaseWindow::GetSceneObject() const { return _cachedSceneObject.Get(); }

engine::Transform* UiBaseWindow::CachedTransform() {
    if (!_cachedTransform) _cachedTransform = &GetTransform();
    return _cachedTransform.Get();
}

engine::RectTransform* UiBaseWindow::CachedRectTransform() {
    if (!_cachedRectTransform) _cachedRectTransform = dynamic_cast<engine::RectTransform*>(&GetTransform());
    return _cachedRectTransform.Get();
}

engine::SceneObject* UiBaseWindow::CachedSceneObject() {
    if (!_cachedSceneObject) _cachedSceneObject = &Owner();
    return _cachedSceneObject.Get();
}

engine::Canvas* UiBaseWindow::CachedCanvas() {
    if (!_cachedCanvas) _cachedCanvas = Owner().GetComponent<engine::Canvas>();
    return _cachedCanvas.Get();
}

engine::SceneObject* UiBaseWindow::BindObject(std::string_view nodeName, bool optional) {
    // Searches by name below the window's own object; BindNode builds on this and then looks for
    // the component.
    engine::SceneObject* node = engine::FindNamedDescendant(Owner(), nodeName);
    if (!node && !optional) MissingNode(nodeName, "is missing");
    return node;
}

void UiBaseWindow::MissingNode(std::string_view nodeName, std::string_view what) const {
    engine::Log::Error("template " + Owner().Name() + ": node \"" + std::string(nodeName) + "\" for field " +
                       std::string(nodeName) + " " + std::string(what));
}

// AddChild and GetChild both build their keys here, so a child added by type is found again by the
// same type.
std::string UiBaseWindow::TypeKey(const std::type_info& type) { return SingletonRoot::BareTypeName(type); }
