// The fixed tab bar: template binding, click reporting and tab styling.
#include "ui/framework/UiBaseMenuTab.h"

#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateInstantiator.h"
#include "engine/templates/TemplateValue.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "ui/framework/UiMenuTabTemplate.h"

namespace {

// Styles a fixed row of tabs from parallel lists in which position i belongs to button i.
// ApplyTemplateSettings fills the lists, OnStart connects the buttons, and a click only raises
// EventOnClickTab; the highlight moves when SetMenuTab is called and passes each tab to
// StyleSelected or StyleNotSelected. The lookups go through At and SubAt, which return null past
// the end of a list, so a short or empty list leaves that part of a tab unstyled instead of
// reading out of range.
template <class T>
T* At(const std::vector<engine::Ref<T>>& list, size_t i) {
    return i < list.size() ? list[i].Get() : nullptr;
}

// Returns the inner list of tab i. Null means the tab has no entry at all, while an entry without
// elements comes back as an empty list.
template <class T>
const std::vector<T>* SubAt(const std::vector<UiBaseMenuTab::SubArray<T>>& list, size_t i) {
    return i < list.size() ? &list[i].Array : nullptr;
}

// Puts sprite j on the icon and then resizes the icon to it, as sprites may differ in size. A
// missing icon, list or entry leaves the icon as it is.
void SetIcon(engine::Image* icon, const std::vector<std::string>* sprites, size_t j) {
    if (!icon || !sprites || j >= sprites->size()) return;
    icon->SetSprite((*sprites)[j]);
    icon->SetNativeSize();
}

} // namespace

engine::Button* UiBaseMenuTab::TabButton(size_t index) const { return At(_buttons, index); }

void UiBaseMenuTab::OnStart() {
    for (size_t i = 0; i < _buttons.size(); ++i) {
        engine::Button* button = _buttons[i].Get();
        if (!button) continue;
        engine::Ref<UiBaseMenuTab> self(this);
        // The index is the place in _buttons, and absent buttons are skipped without renumbering:
        // with the second of three missing, the others still report 0 and 2.
        const int index = static_cast<int>(i);
        button->OnClick().AddListener([self, index] {
            if (UiBaseMenuTab* bar = self.Get()) bar->OnClickTabButton(index);
        });
    }
}

void UiBaseMenuTab::OnClickTabButton(int tabIndex) {
    // The stored index changes only in SetMenuTab. Until the window calls it, repeated clicks on a
    // new tab raise the event each time.
    if (tabIndex == _currentTabIndex) return;
    EventOnClickTab.Invoke(tabIndex);
}

void UiBaseMenuTab::SetMenuTab(int tabIndex) {
    for (size_t i = 0; i < _buttons.size(); ++i) {
        // With three buttons, index 1 selects the middle tab and resets tabs 0 and 2; -1 fails the
        // sign test, so all three are reset.
        if (tabIndex >= 0 && i == static_cast<size_t>(tabIndex)) StyleSelected(i);
        else StyleNotSelected(i);
    }
    _currentTabIndex = tabIndex;
}

// Each block below depends only on its own lists, so a bar may configure any mix of background,
// icons, caption and marker objects.
void UiBaseMenuTab::StyleSelected(size_t i) {
    if (!_imageTabButtons.empty()) {
        if (engine::Image* image = At(_imageTabButtons, i); image && i < _spriteActives.size())
            image->SetSprite(_spriteActives[i]);
    }
    if (!_imageTabIcons.empty() && !_spriteActiveIcon.empty()) {
        if (const auto* icons = SubAt(_imageTabIcons, i)) {
            // Icon j takes sprite j of the same tab: with three icons and two sprites, the third
            // icon keeps its picture.
            for (size_t j = 0; j < icons->size(); ++j) SetIcon((*icons)[j].Get(), SubAt(_spriteActiveIcon, i), j);
        }
    }
    if (!_textHeader.empty()) {
        if (engine::Label* caption = At(_textHeader, i)) caption->SetColor(_colorActiveText);
    }
    if (!_objectTabSelected.empty()) {
        if (const auto* objects = SubAt(_objectTabSelected, i)) {
            for (const auto& object : *objects)
                if (engine::SceneObject* o = object.Get()) o->SetActive(true);
        }
    }
}

// Undoes what StyleSelected sets, list by list. A new per-tab effect has to be added to both
// methods, or it stays on after the selection moves away.
void UiBaseMenuTab::StyleNotSelected(size_t i) {
    if (engine::Label* caption = At(_textHeader, i)) caption->SetColor(_colorEnableText);
    if (engine::Image* image = At(_imageTabButtons, i); image && i < _spriteEnables.size())
        image->SetSprite(_spriteEnables[i]);
    // The not-selected icons follow the selected ones: a bar without active icon sprites leaves its icons alone.
    if (!_spriteActiveIcon.empty()) {
        if (const auto* icons = SubAt(_imageTabIcons, i)) {
            for (size_t j = 0; j < icons->size(); ++j) SetIcon((*icons)[j].Get(), SubAt(_spriteEnableIcon, i), j);
        }
    }
    if (const auto* objects = SubAt(_objectTabSelected, i)) {
        for (const auto& object : *objects)
            if (engine::SceneObject* o = object.Get()) o->SetActive(false);
    }
}

void UiBaseMenuTab::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    _spriteEnables = MenuTabTemplate::ReadTexts(p, "spriteEnables", ctx);
    _spriteActives = MenuTabTemplate::ReadTexts(p, "spriteActives", ctx);
    // Each inner list is wrapped in a SubArray and appended in tab order, so the outer position is
    // the tab index.
    for (auto& list : MenuTabTemplate::ReadTextLists(p, "spriteEnableIcon", ctx)) _spriteEnableIcon.push_back({std::move(list)});
    for (auto& list : MenuTabTemplate::ReadTextLists(p, "spriteActiveIcon", ctx)) _spriteActiveIcon.push_back({std::move(list)});
    // The current colour serves as the default, so a template without this key keeps white or
    // whatever was set before.
    _colorEnableText = p.GetColor("colorEnableText", _colorEnableText);
    _colorActiveText = p.GetColor("colorActiveText", _colorActiveText);

    // Only names are read here. They are copied into the callback below, which turns them into
    // components once the nodes exist.
    const std::vector<std::string> buttons = MenuTabTemplate::ReadTexts(p, "buttons", ctx);
    const std::vector<std::string> images = MenuTabTemplate::ReadTexts(p, "imageTabButtons", ctx);
    const std::vector<std::string> captions = MenuTabTemplate::ReadTexts(p, "textHeader", ctx);
    const auto icons = MenuTabTemplate::ReadTextLists(p, "imageTabIcons", ctx);
    const auto selected = MenuTabTemplate::ReadTextLists(p, "objectTabSelected", ctx);

    engine::Ref<UiBaseMenuTab> self(this);
    ctx.AfterBuild([self, buttons, images, captions, icons, selected, &ctx] {
        UiBaseMenuTab* bar = self.Get();
        if (!bar) return;
        MenuTabTemplate::Binder bind(bar->Owner(), ctx, "UiBaseMenuTab");
        // An entry is added whatever the lookup returns, here and in the loops below. Skipping a
        // failed one would shift later entries onto the wrong tab.
        for (const auto& name : buttons) bar->_buttons.emplace_back(bind.Component<engine::Button>(name));
        for (const auto& name : images) bar->_imageTabButtons.emplace_back(bind.Component<engine::Image>(name));
        for (const auto& name : captions) bar->_textHeader.emplace_back(bind.Component<engine::Label>(name));
        for (const auto& tab : icons) {
            SubArray<engine::Ref<engine::Image>> list;
            for (const auto& name : tab) list.Array.emplace_back(bind.Component<engine::Image>(name));
            bar->_imageTabIcons.push_back(std::move(list));
        }
        for (const auto& tab : selected) {
            SubArray<engine::Ref<engine::SceneObject>> list;
            for (const auto& name : tab) list.Array.emplace_back(bind.Object(name));
            bar->_objectTabSelected.push_back(std::move(list));
        }
        // A per-tab list of another length than the buttons is an authoring slip: say so once, here.
        const size_t tabs = bar->_buttons.size();
        bind.CheckCount("imageTabButtons", bar->_imageTabButtons.size(), tabs);
        // Background sprites matter only when there are images to show them, so their counts are
        // not checked otherwise; the icon sprites below follow the same rule.
        if (!bar->_imageTabButtons.empty()) {
            bind.CheckCount("spriteEnables", bar->_spriteEnables.size(), tabs, true);
            bind.CheckCount("spriteActives", bar->_spriteActives.size(), tabs, true);
        }
        bind.CheckCount("imageTabIcons", bar->_imageTabIcons.size(), tabs);
        if (!bar->_imageTabIcons.empty()) {
            bind.CheckCount("spriteEnableIcon", bar->_spriteEnableIcon.size(), tabs, true);
            bind.CheckCount("spriteActiveIcon", bar->_spriteActiveIcon.size(), tabs);
        }
        bind.CheckCount("textHeader", bar->_textHeader.size(), tabs);
        bind.CheckCount("objectTabSelected", bar->_objectTabSelected.size(), tabs);
    });
}
