// The lobby footer: lighting the current tab and switching tabs through the main UI controller.
#include "screens/lobby/UiLobbyFooterMenuTab.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "ui/framework/MainUiController.h"
#include "ui/util/UiUtil.h"
#include "ui/widgets/WidgetTemplate.h"

namespace {
std::vector<std::string> ReadNames(const engine::TemplateValue& p, std::string_view key) {
    std::vector<std::string> names;
    // A missing key or a value that is no list gives an empty result, which SetMenuTab's bounds
    // check copes with.
    if (const engine::TemplateValue* list = p.Find(key); list && list->IsArray())
        for (const engine::TemplateValue& item : list->Items()) names.push_back(item.AsString(""));
    return names;
}
} // namespace

void UiLobbyFooterMenuTab::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    WidgetTemplate::LinkList(*this, p, "imageTabButtons", _imageTabButtons, ctx);
    WidgetTemplate::LinkList(*this, p, "imageTabIcons", _imageTabIcons, ctx);
    _spriteEnableSprite = ReadNames(p, "spriteEnableSprite");
    _spriteActiveSprite = ReadNames(p, "spriteActiveSprite");
    _spriteEnableIcon = ReadNames(p, "spriteEnableIcon");
    _spriteActiveIcon = ReadNames(p, "spriteActiveIcon");
}

void UiLobbyFooterMenuTab::OnStart() {
    engine::Ref<UiLobbyFooterMenuTab> self(this);
    // The index in the list is the tab's number, so the template must name the buttons in the
    // order of UiLobbyTabType. An entry without an image or button is skipped but still uses up
    // its number, and the tabs after it stay right.
    for (size_t i = 0; i < _imageTabButtons.size(); ++i) {
        engine::Image* image = _imageTabButtons[i].Get();
        auto* button = image ? image->Owner().GetComponent<engine::Button>() : nullptr;
        const int index = static_cast<int>(i);
        if (button) button->OnClick().AddListener([self, index] { if (self) self->OnClickTabButton(index); });
    }
}

void UiLobbyFooterMenuTab::SetMenuTab(UiLobbyTabType tab) {
    const auto current = static_cast<size_t>(tab);
    // Chooses the lit list for the current tab and the normal list for the rest. With tab 2
    // current, entry 2 comes from the active list and entries 0, 1, 3 and 4 from the enable list.
    // A list that is too short yields an empty name instead of reading past its end.
    auto pick = [current](const std::vector<std::string>& active, const std::vector<std::string>& enable, size_t i) {
        const std::vector<std::string>& list = i == current ? active : enable;
        return i < list.size() ? list[i] : std::string();
    };
    for (size_t i = 0; i < _imageTabButtons.size(); ++i)
        if (engine::Image* image = _imageTabButtons[i].Get())
            image->SetSprite(pick(_spriteActiveSprite, _spriteEnableSprite, i));
    for (size_t i = 0; i < _imageTabIcons.size(); ++i)
        if (engine::Image* icon = _imageTabIcons[i].Get()) icon->SetSprite(pick(_spriteActiveIcon, _spriteEnableIcon, i));
    _currentTabType = tab;
}

void UiLobbyFooterMenuTab::OnClickTabButton(int tabIndex) {
    if (tabIndex == static_cast<int>(_currentTabType)) return;
    // Does not relight the footer itself; _currentTabType changes only in SetMenuTab, so until
    // that is called another click on the same tab is passed on again.
    if (MainUiController* root = UiUtil::GetMainUiController()) root->OpenLobbyUi(static_cast<UiLobbyTabType>(tabIndex));
}
