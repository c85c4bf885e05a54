// UiContextMenuPopupWindow and UiContextMenu: a menu of short actions placed next to what was tapped.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/ui/UiBehaviour.h"
#include "ui/framework/UiPopupWindow.h"

namespace engine {
class Button;
class Label;
class RectTransform;
class SpawnPool;
class TemplateBuildContext;
class TemplateValue;
} // namespace engine

/// One entry of the menu (template "UiContextMenu": "button" bound to OnClickContext, "textContext").
class UiContextMenu : public engine::UiBehaviour {
public:
    using Action = std::function<void()>;

    void SetText(std::string_view text);
    /// Appends to the action list.
    void SetAddAction(Action callback);
    /// Empties the list when it is exactly that one action (the same callable object); otherwise nothing.
    void SetRemoveAction(const Action& callback);
    void Clear() { buttonAction.clear(); }
    /// Runs the actions in order.
    void OnClickContext();
    size_t ActionCount() const { return buttonAction.size(); }

    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

protected:
    void OnCreate() override;

private:
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Label> textContext;
    std::vector<Action> buttonAction;
};

/// Its template carries "layoutGroup" (the entries' parent) and "groupTransform" (the placed group); the entries
/// come from the window's own spawn pool.
class UiContextMenuPopupWindow : public UiPopupWindow<UiContextMenuPopupWindow> {
public:
    static constexpr std::string_view CONTEXT_SLOT_NAME = "UiContextMenu";

    /// The menu, made on the main UI root's front layer (it must show above whatever window it was opened from,
    /// the header layer's included), else under the main canvas.
    static UiContextMenuPopupWindow* Instance();

    /// A new entry, last in the list, running `ev` and then closing the menu when pressed.
    void AddContextMenu(std::string_view text, UiContextMenu::Action ev);
    /// Moves the menu group to a world point of the overlay.
    void SetPosition(engine::Vector3 worldPosition);
    /// Base open, above its siblings, entries laid out, then kept inside the screen.
    void Open() override;
    using UiPopupWindow::Open;
    void Refresh();
    /// Closes the menu (after an entry's own action).
    void OnClickContext() { Quit(); }
    /// Base quit, then every entry goes back to the pool.
    void Quit() override;
    void ClearInstance();

    const std::vector<engine::Ref<UiContextMenu>>& Entries() const { return slotInstances; }
    engine::RectTransform* Group() const { return groupTransform.Get(); }

protected:
    void OnCreate() override;

private:
    engine::Ref<engine::SpawnPool> spawnPool;
    engine::Ref<engine::RectTransform> layoutGroup;
    engine::Ref<engine::RectTransform> groupTransform;
    std::vector<engine::Ref<UiContextMenu>> slotInstances;
};
