// UiBaseMenuTab: a tab bar over a fixed set of template buttons that styles the selected tab and reports clicks.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/ui/Signal.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {
class Button;
class Image;
class Label;
class SceneObject;
class TemplateBuildContext;
class TemplateValue;
} // namespace engine

/// The bar only styles itself and reports the clicked index; its window decides what a tab means and calls
/// SetMenuTab to move the highlight. Every per-tab list has one entry per button, in button order; an optional
/// list that is empty counts as not configured.
class UiBaseMenuTab : public engine::UiBehaviour {
public:
    /// One list per tab, so that each tab can have its own number of icons or selected objects.
    template <class T>
    struct SubArray {
        std::vector<T> Array;
    };

    /// Styles tab `tabIndex` as selected and every other as not selected, and stores the index; raises nothing.
    /// An index outside the buttons' range styles every tab as not selected.
    void SetMenuTab(int tabIndex);
    /// Raises EventOnClickTab(tabIndex) unless the tab is already the selected one.
    void OnClickTabButton(int tabIndex);
    /// The selected tab; -1 until the first SetMenuTab.
    int CurrentTabIndex() const { return _currentTabIndex; }
    size_t TabCount() const { return _buttons.size(); }
    engine::Button* TabButton(size_t index) const;

    /// Reads the bar's settings: "buttons", "imageTabButtons", "textHeader" (node names per tab),
    /// "imageTabIcons", "objectTabSelected" (a list of node names per tab), "spriteEnables", "spriteActives"
    /// (sprite names per tab), "spriteEnableIcon", "spriteActiveIcon" (a list of sprite names per tab),
    /// "colorEnableText", "colorActiveText". Node names are looked up under the bar's own node first, then in the
    /// whole template; a missing node or a list of the wrong length is reported naming the template.
    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

    /// Raised with the clicked tab's index.
    engine::Signal<int> EventOnClickTab;

    std::vector<engine::Ref<engine::Button>> _buttons;
    std::vector<engine::Ref<engine::Image>> _imageTabButtons;
    std::vector<std::string> _spriteEnables;
    std::vector<std::string> _spriteActives;
    std::vector<SubArray<engine::Ref<engine::Image>>> _imageTabIcons;
    std::vector<SubArray<std::string>> _spriteEnableIcon;
    std::vector<SubArray<std::string>> _spriteActiveIcon;
    std::vector<engine::Ref<engine::Label>> _textHeader;
    engine::Color _colorEnableText = engine::Color::White();
    engine::Color _colorActiveText = engine::Color::White();
    std::vector<SubArray<engine::Ref<engine::SceneObject>>> _objectTabSelected;

protected:
    /// Adds one click handler per button that reports the button's position.
    void OnStart() override;

private:
    void StyleSelected(size_t tab);
    void StyleNotSelected(size_t tab);

    int _currentTabIndex = -1;
};
