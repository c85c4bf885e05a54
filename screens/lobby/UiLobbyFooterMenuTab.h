// UiLobbyFooterMenuTab: the lobby's five footer buttons; the current tab's button and icon are lit.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/ui/UiBehaviour.h"
#include "ui/framework/UiLobbyTabType.h"

namespace engine {
class Image;
class TemplateBuildContext;
class TemplateValue;
} // namespace engine

/// A component of the lobby template: "imageTabButtons" and "imageTabIcons" name one node per tab in tab order,
/// the four sprite lists one sprite name per tab; each button's click goes to OnClickTabButton with its index.
/// Main thread only.
class UiLobbyFooterMenuTab : public engine::UiBehaviour {
public:
    /// Lights tab `tab`'s button and icon, dims the others, and makes it the current tab.
    void SetMenuTab(UiLobbyTabType tab);
    /// Another tab than the current one goes through MainUiController::OpenLobbyUi; the current one does nothing.
    void OnClickTabButton(int tabIndex);
    UiLobbyTabType CurrentTabType() const { return _currentTabType; }

    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

protected:
    void OnStart() override;

private:
    std::vector<engine::Ref<engine::Image>> _imageTabButtons;
    std::vector<std::string> _spriteEnableSprite;
    std::vector<std::string> _spriteActiveSprite;
    std::vector<engine::Ref<engine::Image>> _imageTabIcons;
    std::vector<std::string> _spriteEnableIcon;
    std::vector<std::string> _spriteActiveIcon;
    UiLobbyTabType _currentTabType = UiLobbyTabType::STAGE;
};
