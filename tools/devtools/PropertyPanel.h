// PropertyPanel: shows a tool's property sheet on screen, one "name : value" line per field, the selected one marked.
#pragma once

#include <functional>
#include <string>

#include "engine/scene/Behaviour.h"
#include "tools/devtools/DebugOverlay.h"

class PropertySheet;

/// Drawn at the left edge, under the frame-rate overlay's lines, over everything; the sheet is asked for anew each frame, since a tool
/// rebuilds its sheet when it places new details.
class PropertyPanel : public engine::Behaviour {
public:
    static constexpr int FontSize = 32;
    /// Under the four lines of the frame-rate overlay.
    static constexpr float Top = 270;
    /// The sheet to show and the field shown as selected ("" for none).
    void Bind(std::function<PropertySheet*()> sheet, std::function<std::string()> selected = {});
    /// The lines of the next draw: a field per line, fields named "Group.Field" folded into one line per group
    /// except the selected group's, whose fields are marked "> ".
    std::vector<std::string> Lines() const;

protected:
    void OnAfterUpdate() override;

private:
    std::function<PropertySheet*()> _sheet;
    std::function<std::string()> _selected;
    OverlayText _text{Top, FontSize, {1, 1, 0.6f, 1}};
};
