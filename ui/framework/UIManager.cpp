// The window registry: creation from templates, the opened-window list, the event-popup queue and clearing.
#include "ui/framework/UIManager.h"

#include <algorithm>

#include "core/resources/ResourceManager.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateInstantiator.h"
#include "engine/templates/WindowTemplate.h"
#include "ui/framework/FrameworkNotices.h"
#include "ui/framework/UiComponentKinds.h"
#include "ui/framework/UiMessagePopupWindow.h"

namespace {

// Keeps one window per key and builds it on demand: a lookup falls back to a parked window, then
// to a new instance made from a cached template. Separate lists track opened, floating and queued
// event windows. They hold references that read as null once the window is destroyed, so entries
// are tested before use. Event popups are chained by close links: when a window reports through
// OnWindowClosed that it left the screen, its links open the next popup or run an action.
bool Holds(const std::vector<engine::Ref<UiBaseWindow>>& list, const UiBaseWindow* window) {
    return std::any_of(list.begin(), list.end(), [window](const auto& r) { return r.Get() == window; });
}

// Removes at most one entry and leaves the list alone when the window is not in it, so callers
// need not check membership first.
void EraseFirst(std::vector<engine::Ref<UiBaseWindow>>& list, const UiBaseWindow* window) {
    auto it = std::find_if(list.begin(), list.end(), [window](const auto& r) { return r.Get() == window; });
    if (it != list.end()) list.erase(it);
}

// Rotation is left as it is; only position and scale are reset.
void ResetPlacement(engine::Transform& t) {
    t.SetLocalPosition({0, 0, 0});
    t.SetLocalScale({1, 1, 1});
}

} // namespace

UiBaseWindow* UIManager::FindWindowUI(std::string_view key) const {
    auto it = _uiBaseWindows.find(key);
    // A destroyed window yields null here, which is how callers test the entry as absent.
    return it == _uiBaseWindows.end() ? nullptr : it->second.Get();
}

UIManager::TemplatePtr UIManager::LoadWindowUI(std::string_view key) {
    // Only parsed templates are cached. A missing or unparsable one is looked up, and counted,
    // again on the next call.
    if (auto it = _templates.find(key); it != _templates.end()) return it->second;
    ++_templateLoads;
    // The key is the file name within the folder: "UiLobbyWindow" gives "ui/UiLobbyWindow".
    const std::string path = std::string(UiTemplateFolder) + std::string(key);
    engine::AssetPtr asset = ResourceManager::Instance().LoadByOnBundle(path, UiTemplateBundle, AssetBundleType::Prefab);
    if (!asset || asset->Kind() != engine::AssetKind::Template) return nullptr;
    engine::TemplateParseResult parsed = engine::ParseWindowTemplate(asset->Bytes(), asset->Origin());
    if (!parsed) {
        engine::Log::Error("window template " + std::string(key) + ": " + parsed.error);
        return nullptr;
    }
    _templates.emplace(std::string(key), parsed.value);
    return parsed.value;
}

UiBaseWindow* UIManager::CreateWindowUI(std::string_view key, engine::Transform* parent, bool isActive) {
    // Held as a reference because the steps below can run other code; a parent destroyed meanwhile
    // then reads as null.
    engine::Ref<engine::Transform> parentRef(parent);
    // Each pass returns a live window, leaves the loop when the key has no entry, or erases a
    // destroyed entry and tries again.
    for (;;) {
        if (auto parked = _uiPreloadWindows.find(key); parked != _uiPreloadWindows.end()) {
            UiBaseWindow* window = parked->second.Get();
            // A parked window is adopted only while the key has no registry entry. Its preload
            // entry is dropped either way, so parking serves one request.
            if (window && !_uiBaseWindows.contains(key)) {
                // Without a parent the parked window keeps its current place in the scene and its
                // placement.
                if (engine::Transform* p = parentRef.Get()) {
                    window->Owner().SetParent(&p->Owner(), false);
                    ResetPlacement(window->GetTransform());
                }
                _uiBaseWindows.emplace(std::string(key), engine::Ref<UiBaseWindow>(window));
            }
            _uiPreloadWindows.erase(parked);
        }
        auto live = _uiBaseWindows.find(key);
        if (live == _uiBaseWindows.end()) break;
        if (UiBaseWindow* window = live->second.Get()) {
            // An existing window is only shown or hidden; it is not moved under the requested
            // parent.
            window->SetDisplay(isActive);
            return window;
        }
        _uiBaseWindows.erase(live);
    }

    TemplatePtr tmpl = LoadWindowUI(key);
    if (!tmpl) {
        engine::Log::Warning("no window template for " + std::string(key));
        return nullptr;
    }
    // Must come before InstantiateTemplate, which builds the components from the registered kinds.
    RegisterUiComponentKinds();
    engine::SceneObject* parentObject = parentRef ? &parentRef->Owner() : nullptr;
    engine::SceneObject* object = engine::InstantiateTemplate(*tmpl, parentObject);
    object->SetName(std::string(key));
    ResetPlacement(object->GetTransform());
    UiBaseWindow* window = object->GetComponent<UiBaseWindow>();
    if (!window) {
        // Nothing would ever show, hide or find it again: it goes at once rather than stand in the scene.
        engine::Log::Error("window template " + std::string(key) + " has no window component on its root");
        engine::Destroy(object);
        return nullptr;
    }
    // HideWindowUI(window) finds the registry entry through UIKey, so it has to equal the map key.
    // Both are set before SetDisplay, so code run by the display change can already find the
    // window.
    window->UIKey = std::string(key);
    _uiBaseWindows.emplace(std::string(key), engine::Ref<UiBaseWindow>(window));
    window->SetDisplay(isActive);
    return window;
}

void UIManager::RemoveWindowUI(std::string_view key) {
    if (auto it = _uiBaseWindows.find(key); it != _uiBaseWindows.end()) _uiBaseWindows.erase(it);
}

// An existing entry wins; the new window is then ignored.
void UIManager::AddWindowUI(std::string_view key, UiBaseWindow* window) {
    if (!_uiBaseWindows.contains(key)) _uiBaseWindows.emplace(std::string(key), engine::Ref<UiBaseWindow>(window));
}

// Moves the entry out of the registry, so FindWindowUI returns null for the key until
// CreateWindowUI takes the window back. If the key is already parked, the earlier parked entry
// stays.
void UIManager::CachedPreLoad(std::string_view key) {
    auto it = _uiBaseWindows.find(key);
    if (it == _uiBaseWindows.end()) return;
    if (!_uiPreloadWindows.contains(key)) _uiPreloadWindows.emplace(it->first, it->second);
    _uiBaseWindows.erase(it);
}

void UIManager::HideWindowUI(UiBaseWindow* window, bool isRemove) {
    if (!window) return;
    HideWindowUI(std::string_view(window->UIKey), isRemove);
}

void UIManager::HideWindowUI(std::string_view key, bool isRemove) {
    auto it = _uiBaseWindows.find(key);
    if (it == _uiBaseWindows.end()) return;
    // The passed view may point into the window's own UIKey, and SetDisplay may change the map.
    // The copy stays valid, and the removal looks the key up afresh instead of reusing the
    // iterator.
    const std::string ownKey = it->first;
    if (UiBaseWindow* window = it->second.Get()) window->SetDisplay(false);
    if (isRemove) RemoveWindowUI(ownKey);
}

void UIManager::HideWindowUI(engine::Transform* transform, bool isRemove) {
    for (auto& [key, ref] : _uiBaseWindows) {
        UiBaseWindow* window = ref.Get();
        if (!window || window->CachedTransform() != transform) continue;
        const std::string ownKey = key;
        window->SetDisplay(false);
        if (isRemove) RemoveWindowUI(ownKey);
        // Returning here matters: after SetDisplay or the removal, the loop's iterator may no
        // longer be valid.
        return;
    }
}

// A window already listed keeps its position and does not become current again.
void UIManager::AddOpenWindow(UiBaseWindow* window) {
    if (!window || Holds(_listOpenedWindow, window)) return;
    _listOpenedWindow.emplace_back(window);
    SetCurrentWindow(window);
}

void UIManager::RemoveOpenWindow(UiBaseWindow* window) {
    EraseFirst(_listOpenedWindow, window);
    // With no open window left, the current window is not changed here.
    if (_listOpenedWindow.empty()) return;
    // The last entry may be a destroyed window; it then tests absent and stays out of the tutorial check.
    engine::Ref<UiBaseWindow> last = _listOpenedWindow.back();
    if (UiBaseWindow* lastWindow = last.Get()) SetCurrentWindow(lastWindow);
}

void UIManager::SetCurrentWindow(UiBaseWindow* window) {
    // Static windows can be in the opened list but do not become current, so the previous current
    // window stays.
    if (!window || window->GetWindow() == UiBaseWindow::WINDOW_TYPE::STATIC_WINDOW) return;
    _currentBaseWindow = window;
    FrameworkNotices::Get().CurrentWindowChanged();
}

UI_WINDOW_TYPE UIManager::CurrentWindowType() const {
    const UiBaseWindow* current = _currentBaseWindow.Get();
    // A destroyed current window reports NONE, as if there were none.
    return current ? current->CurrrentWindowType() : UI_WINDOW_TYPE::NONE;
}

void UIManager::DropDeadEventWindows() {
    std::erase_if(_eventWindows, [](const engine::Ref<UiBaseWindow>& r) { return !r; });
}

void UIManager::AddEventWindow(UiBaseWindow* window) {
    if (!window) return;
    // Dead entries go first: back() below is dereferenced for its life token, and a queue of only
    // dead windows must count as empty so the new popup opens at once.
    DropDeadEventWindows();
    engine::Ref<UiBaseWindow> ref(window);
    if (_eventWindows.empty()) {
        // Queued before Open, so a popup added while this one opens lines up behind it.
        _eventWindows.push_back(ref);
        window->Open();
        return;
    }
    // The link hangs on the last popup in the queue, not on the one on screen. With A showing,
    // adding B and C gives the links A to B and B to C.
    _closeLinks.push_back({_eventWindows.back()->Life(), ref, window->Life(), nullptr});
    _eventWindows.push_back(ref);
}

void UIManager::RemoveEventWindow(UiBaseWindow* window) { EraseFirst(_eventWindows, window); }

void UIManager::WhenClosed(UiBaseWindow* window, std::function<void()> action) {
    // An action link has no follower; RunCloseLinks tells the two sorts apart by whether action is
    // set.
    if (window && action) _closeLinks.push_back({window->Life(), engine::Ref<UiBaseWindow>(), nullptr, std::move(action)});
}

void UIManager::OnWindowClosed(UiBaseWindow* window, bool dying) {
    if (!window) return;
    // The window leaves the queue before its links run, so an action that checks
    // IsEmptyEventWindow no longer counts it.
    EraseFirst(_eventWindows, window);
    RunCloseLinks(window->Life(), dying ? window->Owner().Root() : nullptr);
}

// Matches by life token, so links still work when the window itself is gone. Due links run in the
// order they were added.
void UIManager::RunCloseLinks(const std::shared_ptr<engine::ObjectLife>& life, const engine::SceneObject* dyingRoot) {
    std::vector<CloseLink> due;
    for (auto it = _closeLinks.begin(); it != _closeLinks.end();) {
        if (it->window == life) {
            due.push_back(std::move(*it));
            it = _closeLinks.erase(it);
        } else {
            ++it;
        }
    }
    for (CloseLink& link : due) {
        if (link.action) {
            link.action();
            continue;
        }
        UiBaseWindow* follower = link.follower.Get();
        // A follower under the same root as a dying window is about to go with it, so it must not
        // be opened.
        if (follower && !(dyingRoot && follower->Owner().Root() == dyingRoot)) {
            follower->Open();
            continue;
        }
        // Gone, or going with the closed window: skipped, and the popups queued behind it move up.
        if (follower) EraseFirst(_eventWindows, follower);
        DropDeadEventWindows();
        // Treats the skipped follower as closed. With links A to B and B to C, if A closes after B
        // was destroyed, B's links run now and C opens.
        RunCloseLinks(link.followerLife, dyingRoot);
    }
}

void UIManager::AddFloatingUI(UiBaseWindow* window) {
    if (window && !Holds(_listFloatingUI, window)) _listFloatingUI.emplace_back(window);
}

void UIManager::RemoveFloatingUI(UiBaseWindow* window) { EraseFirst(_listFloatingUI, window); }

UiBaseWindow* UIManager::GetLastFloatingWindow() const {
    return _listFloatingUI.empty() ? nullptr : _listFloatingUI.back().Get();
}

void UIManager::QuitAndRemoveLastFloatingUI() {
    if (_listFloatingUI.empty()) return;
    engine::Ref<UiBaseWindow> last = _listFloatingUI.back();
    // Taken off the list before Quit, so a RemoveFloatingUI call made during the quit finds
    // nothing more to erase.
    _listFloatingUI.pop_back();
    if (UiBaseWindow* window = last.Get()) window->Quit();
}

void UIManager::ClearAllPopup() {
    // Bounded by the entries present now, so a quit that adds a floating window cannot keep this going.
    for (size_t n = _listFloatingUI.size(); n > 0 && !_listFloatingUI.empty(); --n) QuitAndRemoveLastFloatingUI();
}

void UIManager::ClearUIManager() {
    // Keys are collected first because erasing inside the loop would invalidate its iterator. Only
    // registry entries are dropped; the window objects are not destroyed here.
    std::vector<std::string> drop;
    for (const auto& [key, ref] : _uiBaseWindows) {
        const UiBaseWindow* window = ref.Get();
        if (window && !window->IsStaticWindow && !window->IsLobbyWindow) drop.push_back(key);
    }
    for (const std::string& key : drop) _uiBaseWindows.erase(key);
}

void UIManager::CreateErrorWindow(std::string_view message, std::function<void(bool)> callback) {
    // Without a message box the call does nothing, and the callback is dropped without being run.
    if (UiMessagePopupWindow* box = UiMessagePopupWindow::Instance())
        box->SetMessage(message, "ERROR", std::move(callback), UiMessagePopupWindow::MessageWindowType::OneButton, "", "");
}

void UIManager::CreateDoubleButtonSystemWindow(std::string_view message, std::string_view caption1,
                                               std::string_view caption2, std::function<void(bool)> callback) {
    if (UiMessagePopupWindow* box = UiMessagePopupWindow::Instance())
        box->SetMessage(message, "ERROR", std::move(callback), UiMessagePopupWindow::MessageWindowType::TwoButton, caption1,
                        caption2);
}
