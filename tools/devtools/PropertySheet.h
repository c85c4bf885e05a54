// PropertySheet: the fields and buttons a developer tool offers, for a debug panel or the command line to drive.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

/// A named value with the choices it may take (none: any text the writer accepts), read and written through the
/// tool's own field (the writer refuses text that is no value of the field), and the tool's value-changed handler.
struct PropertyField {
    std::string name;
    std::function<std::vector<std::string>()> options;
    std::function<std::string()> get;
    std::function<bool(const std::string&)> set;
    std::function<void()> changed;
};

/// A named operation of the tool.
struct PropertyButton {
    std::string name;
    std::function<void()> press;
};

/// Holds no values of its own: every read and write goes to the tool.
class PropertySheet {
public:
    void AddField(PropertyField field) { _fields.push_back(std::move(field)); }
    void AddButton(PropertyButton button) { _buttons.push_back(std::move(button)); }

    /// Writes `value` and runs the field's handler; false (and nothing changes) for an unknown field, a value
    /// outside the field's choices or one its writer refuses.
    bool SetValue(std::string_view field, const std::string& value);
    /// The field's current value; empty for an unknown field.
    std::string Value(std::string_view field) const;
    /// The field's choices now; empty for an unknown field or a free one.
    std::vector<std::string> Options(std::string_view field) const;
    /// Runs the button; false for an unknown one.
    bool Press(std::string_view button) const;

    const std::vector<PropertyField>& Fields() const { return _fields; }
    const std::vector<PropertyButton>& Buttons() const { return _buttons; }

private:
    const PropertyField* FindField(std::string_view name) const;

    std::vector<PropertyField> _fields;
    std::vector<PropertyButton> _buttons;
};

/// Splits "Field=Value" as the command line gives a tool's presets; false without '='.
bool SplitPropertyAssignment(std::string_view text, std::string& field, std::string& value);
