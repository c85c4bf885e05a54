// UiSimpleToolTip: the static tooltip shown while a reward slot is long-pressed.
#pragma once

#include <string_view>

#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "ui/framework/UiStaticPopupWindow.h"

namespace engine {
class Label;
class RectTransform;
} // namespace engine

/// Its template carries "pannelTransform" (the panel, anchored at the window's centre), "rootLayoutGroup" and
/// "textTooltipText".
class UiSimpleToolTip : public UiStaticPopupWindow<UiSimpleToolTip> {
public:
    /// Places the panel's lower-left corner at the screen point of `position` (a world point of the overlay).
    void SetPosition(engine::Vector3 position);
    void SetTooltipText(std::string_view text);
    /// Base open, drawn above its siblings, laid out for the text, then kept inside the screen.
    void Open() override;
    using UiStaticPopupWindow::Open;
    /// The edge placement on the panel.
    void Refresh();

    engine::RectTransform* Pannel() const { return pannelTransform.Get(); }
    engine::Label* Text() const { return textTooltipText.Get(); }

protected:
    void OnCreate() override;

private:
    engine::Ref<engine::RectTransform> pannelTransform;
    engine::Ref<engine::RectTransform> rootLayoutGroup;
    engine::Ref<engine::Label> textTooltipText;
};
