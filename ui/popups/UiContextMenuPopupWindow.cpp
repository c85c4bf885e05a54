// The context menu: entries with their action lists, placement and clearing.
#include "ui/popups/UiContextMenuPopupWindow.h"

#include <string>

#include "engine/pool/SpawnPool.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "ui/framework/MainUiController.h"
#include "ui/framework/UiUtilCore.h"
#include "ui/widgets/UiEdgePlacement.h"
#include "ui/widgets/UiTemplateSpawn.h"
#include "ui/widgets/WidgetTemplate.h"

// Builds a menu of pooled entries, each holding a list of actions that a press runs in order. The
// window's AddContextMenu spawns an entry and gives it the caller's action followed by one that
// closes the menu. Open lays the entries out and then moves the group inside the window. Quit
// empties the entries and returns them to the pool, so entries have to be added anew for each
// showing.
void UiContextMenu::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    WidgetTemplate::Link(*this, p, "button", button, ctx);
    WidgetTemplate::Link(*this, p, "textContext", textContext, ctx);
}

void UiContextMenu::OnCreate() {
    engine::Ref<UiContextMenu> self(this);
    if (engine::Button* b = button.Get()) b->OnClick().AddListener([self] { if (self) self->OnClickContext(); });
}

void UiContextMenu::SetText(std::string_view text) {
    if (engine::Label* label = textContext.Get()) label->SetText(std::string(text));
}

void UiContextMenu::SetAddAction(Action callback) {
    // Empty callbacks are dropped here, since calling an empty std::function throws when the entry
    // is pressed.
    if (callback) buttonAction.push_back(std::move(callback));
}

// Acts only on a list of exactly one action. An entry made by AddContextMenu with a non-empty
// action holds two, its own and the closing one, and is left as it is.
void UiContextMenu::SetRemoveAction(const Action& callback) {
    // std::function has no equality: "that callback" is the same callable object of the same type.
    if (buttonAction.size() != 1 || !callback) return;
    const Action& only = buttonAction.front();
    if (only.target_type() != callback.target_type()) return;
    // Plain functions of this signature share one type, so the type test cannot tell them apart
    // and their addresses are compared as well.
    const auto* kept = only.target<void (*)()>();
    const auto* given = callback.target<void (*)()>();
    if (kept && given && *kept != *given) return;
    buttonAction.clear();
}

void UiContextMenu::OnClickContext() {
    if (buttonAction.empty()) return;
    // A copy: the last action closes the menu, which clears this list while it runs.
    const std::vector<Action> actions = buttonAction;
    for (const Action& action : actions) action();
}

void UiContextMenuPopupWindow::OnCreate() {
    UiPopupWindow::OnCreate();
    layoutGroup = BindNode<engine::RectTransform>("layoutGroup");
    groupTransform = BindNode<engine::RectTransform>("groupTransform");
    // The pool sits on the window's own object and supplies only this menu's entries.
    spawnPool = Owner().AddComponent<engine::SpawnPool>();
    // A tap beside the menu dismisses it without choosing.
    engine::Ref<UiContextMenuPopupWindow> self(this);
    if (auto* dismiss = BindNode<engine::Button>("backPanel", true))
        dismiss->OnClick().AddListener([self] { if (self) self->OnClickX(); });
}

UiContextMenuPopupWindow* UiContextMenuPopupWindow::Instance() {
    return InstanceUnder([]() -> engine::Transform* {
        MainUiController* root = UiUtil::GetMainUiController();
        engine::Transform* front = root ? root->NoneHeaderCanvas() : nullptr;
        return front ? front : UiUtil::MainCanvas();
    });
}

void UiContextMenuPopupWindow::AddContextMenu(std::string_view text, UiContextMenu::Action ev) {
    engine::SpawnPool* pool = spawnPool.Get();
    engine::RectTransform* parent = layoutGroup.Get();
    if (!pool || !parent) return;
    engine::SceneObject* object = SpawnUiTemplate(*pool, CONTEXT_SLOT_NAME, *parent);
    UiContextMenu* entry = object ? object->GetComponent<UiContextMenu>() : nullptr;
    if (!entry) {
        // An object without the entry component goes back to the pool, as it never enters
        // slotInstances and ClearInstance would not find it.
        if (object) pool->Despawn(object);
        return;
    }
    entry->SetText(text);
    entry->SetAddAction(std::move(ev));
    engine::Ref<UiContextMenuPopupWindow> self(this);
    // Added second, so the list reads action, then close. With an empty `ev` the entry only closes
    // the menu.
    entry->SetAddAction([self] { if (self) self->OnClickContext(); });
    slotInstances.emplace_back(entry);
}

// Moves the group without keeping it inside the window. Call it before Open, or call Refresh
// afterwards.
void UiContextMenuPopupWindow::SetPosition(engine::Vector3 worldPosition) {
    if (engine::RectTransform* group = groupTransform.Get()) group->SetPosition(worldPosition);
}

void UiContextMenuPopupWindow::Open() {
    UiPopupWindow::Open();
    Owner().SetAsLastSibling();
    // The entries and the group fitted around them, so the group has its size before it is placed.
    if (engine::RectTransform* group = groupTransform.Get()) engine::LayoutRebuilder::RebuildTree(group->Owner());
    Refresh();
}

void UiContextMenuPopupWindow::Refresh() {
    engine::RectTransform* group = groupTransform.Get();
    engine::RectTransform* window = CachedRectTransform();
    if (group && window) PlaceInsideWindow(*group, *window);
}

void UiContextMenuPopupWindow::Quit() {
    UiPopupWindow::Quit();
    ClearInstance();
}

// Returns the entries to the pool; entries already destroyed are skipped. Calling it again does
// nothing, as the list is empty by then.
void UiContextMenuPopupWindow::ClearInstance() {
    engine::SpawnPool* pool = spawnPool.Get();
    for (const auto& ref : slotInstances) {
        UiContextMenu* entry = ref.Get();
        if (!entry) continue;
        // Emptied before pooling: AddContextMenu appends, so a reused entry would otherwise run
        // its former actions as well.
        entry->Clear();
        if (pool) pool->Despawn(&entry->Owner());
    }
    slotInstances.clear();
}
