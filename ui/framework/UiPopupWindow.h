// UiPopupWindow<T>: a popup that exists once per popup class, reached through T::Instance(), created on the
// main canvas.
#pragma once

#include <string>

#include "engine/base/Object.h"
#include "engine/loop/Application.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateValue.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UiBaseWindow.h"
#include "ui/framework/UiComponentKinds.h"
#include "ui/framework/UiUtilCore.h"

/// T is the derived popup class itself, so each popup class has its own instance reference.
template <class T>
class UiPopupWindow : public UiBaseWindow {
public:
    /// The live instance; else the registered window of T's name (adopted, scale reset); else a new hidden one
    /// under the main canvas. Null without a template or when the registered window is not a T.
    static T* Instance() { return InstanceUnder([] { return UiUtil::MainCanvas(); }); }
    /// The instance reference holds a present window.
    static bool IsInstance() { return engine::Application::HasCurrent() && static_cast<bool>(HeldPopupInstance()); }

    WINDOW_TYPE GetWindow() const override { return WINDOW_TYPE::POPUP_WINDOW; }
    /// The base display hook, then Dispose when hiding: a popup flagged to be destroyed goes when it closes,
    /// never while it is being opened.
    void OnDisplay(bool isActive) override {
        UiBaseWindow::OnDisplay(isActive);
        // The hide of its creation is no closing.
        const bool closing = _shown && !isActive;
        _shown = isActive;
        if (closing) Dispose();
    }
    /// With "isDestroy" set on the template: unregisters and destroys the instance, so the next Instance builds a
    /// fresh one from the template.
    virtual void Dispose() {
        T* live = HeldPopupInstance().Get();
        if (!live || !_isDestroy) return;
        UIManager::Instance().RemoveWindowUI(WindowKey<T>());
        engine::Destroy(&live->Owner());
        HeldPopupInstance().Reset();
    }
    /// Records the sender; quits it when this popup is already open; then opens this popup.
    void OpenPanelSort(UiBaseWindow* sender) {
        _sender = sender;
        if (IsOpen(false) && _sender) _sender->Quit();
        Open();
    }
    void LoadAllPanel() {}
    void SetPanelPrev() {}
    void SetPanelSort() {}

    /// Reads the base settings and "isDestroy".
    void ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& context) override {
        UiBaseWindow::ApplyTemplateSettings(p, context);
        _isDestroy = p.GetBool("isDestroy", _isDestroy);
    }

protected:
    template <class ParentFn>
    static T* InstanceUnder(ParentFn parent) {
        engine::Ref<T>& instance = HeldPopupInstance();
        if (T* live = instance.Get()) return live;
        RegisterWindowKind<T>();
        const std::string key = WindowKey<T>();
        UIManager& registry = UIManager::Instance();
        if (UiBaseWindow* found = registry.FindWindowUI(key)) {
            instance = dynamic_cast<T*>(found);
            if (T* adopted = instance.Get()) adopted->CachedTransform()->SetLocalScale({1, 1, 1});
        } else {
            instance = dynamic_cast<T*>(registry.CreateWindowUI(key, parent(), false));
        }
        return instance.Get();
    }

    bool _isDestroy = false;
    engine::Ref<UiBaseWindow> _sender;

private:
    bool _shown = false;

protected:

private:
    /// Where the run keeps the popup of class T.
    struct PopupInstanceSlot {
        engine::Ref<T> instance;
    };
    static engine::Ref<T>& HeldPopupInstance() { return engine::ApplicationStore<PopupInstanceSlot>().instance; }
};
