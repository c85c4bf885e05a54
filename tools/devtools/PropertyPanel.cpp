// The property panel's lines and drawing.
#include "tools/devtools/PropertyPanel.h"

#include "tools/devtools/PropertySheet.h"

// Prints a property sheet as text lines, fetching the sheet and the selected group anew through
// the two bound callbacks for each draw. Without a sheet there are no lines.
void PropertyPanel::Bind(std::function<PropertySheet*()> sheet, std::function<std::string()> selected) {
    _sheet = std::move(sheet);
    _selected = std::move(selected);
}

std::vector<std::string> PropertyPanel::Lines() const {
    PropertySheet* sheet = _sheet ? _sheet() : nullptr;
    if (!sheet) return {};
    const std::string selected = _selected ? _selected() : std::string();
    // Fields named "Group.Field" fold into one line per group; the selected group is shown field by field.
    std::vector<std::string> lines;
    // The group whose folded line is last in the list; it is cleared when another kind of line
    // follows.
    std::string group;
    for (const PropertyField& field : sheet->Fields()) {
        const std::string value = field.get ? field.get() : std::string();
        const size_t dot = field.name.find('.');
        if (dot == std::string::npos) {
            group.clear();
            lines.push_back("  " + field.name + " : " + value);
            continue;
        }
        const std::string owner = field.name.substr(0, dot);
        if (owner == selected) {
            lines.push_back("> " + field.name + " : " + value);
            group.clear();
        } else if (owner == group) {
            // Only neighbouring fields fold: "Pos.X" 1 and "Pos.Y" 2 give "Pos : 1 2", but a field
            // between them starts a second line.
            lines.back() += " " + value;
        } else {
            group = owner;
            lines.push_back("  " + owner + " : " + value);
        }
    }
    return lines;
}

void PropertyPanel::OnAfterUpdate() { _text.Show(Owner(), Lines()); }
