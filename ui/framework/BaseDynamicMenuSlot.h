// BaseDynamicMenuSlot: one tab of a dynamic tab bar, spawned at run time; each slot kind shows its own data.
#pragma once

#include <string_view>

#include "engine/base/Object.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {
class Button;
class TemplateBuildContext;
class TemplateValue;
} // namespace engine

/// Abstract: slot kinds (the market's sub-category slot, ...) implement SetData.
class BaseDynamicMenuSlot : public engine::UiBehaviour {
public:
    /// The tab's button; the bar adds its click handler and styles its image.
    engine::Button* ButtonTab() const { return _buttonTab.Get(); }
    /// The function value this slot stands for; the bar highlights the slot whose value is selected.
    int TabIndex() const { return _tabIndex; }
    void SetTabIndex(int value) { _tabIndex = value; }
    /// Shows `text` and keeps `functionValue` as the slot kind needs it.
    virtual void SetData(std::string_view text, int functionValue) = 0;

    /// Reads "buttonTab" (a node name; default: the button on the slot's own node) and "tabIndex".
    virtual void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

protected:
    engine::Ref<engine::Button> _buttonTab;
    int _tabIndex = 0;
};
