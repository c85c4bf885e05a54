// Reads and writes of a tool's fields through the sheet.
#include "tools/devtools/PropertySheet.h"

#include <algorithm>

#include "engine/base/Log.h"

// Finds fields and buttons by exact name in the order they were added, then forwards reads, writes
// and presses to the callbacks the tool supplied. A write passes the choice check, then the
// writer, and last the change handler, so the handler sees the new value. With duplicate names the
// first added wins.
const PropertyField* PropertySheet::FindField(std::string_view name) const {
    for (const PropertyField& field : _fields)
        if (field.name == name) return &field;
    return nullptr;
}

bool PropertySheet::SetValue(std::string_view name, const std::string& value) {
    const PropertyField* field = FindField(name);
    if (!field) {
        engine::Log::Warning("property sheet: no field " + std::string(name));
        return false;
    }
    // Choices are asked for at the moment of the write, so a list that has changed since counts at
    // once. An empty list restricts nothing.
    if (field->options) {
        const std::vector<std::string> choices = field->options();
        if (!choices.empty() && std::find(choices.begin(), choices.end(), value) == choices.end()) {
            engine::Log::Warning("property sheet: " + field->name + " has no choice '" + value + "'");
            return false;
        }
    }
    if (field->set && !field->set(value)) {
        engine::Log::Warning("property sheet: " + field->name + " takes no value '" + value + "'");
        return false;
    }
    if (field->changed) field->changed();
    return true;
}

std::string PropertySheet::Value(std::string_view name) const {
    const PropertyField* field = FindField(name);
    return field && field->get ? field->get() : std::string();
}

std::vector<std::string> PropertySheet::Options(std::string_view name) const {
    const PropertyField* field = FindField(name);
    return field && field->options ? field->options() : std::vector<std::string>();
}

bool PropertySheet::Press(std::string_view name) const {
    for (const PropertyButton& button : _buttons)
        if (button.name == name) {
            if (button.press) button.press();
            return true;
        }
    engine::Log::Warning("property sheet: no button " + std::string(name));
    return false;
}

// Splits at the first '=' only: "Npc0.Name=a=b" gives "Npc0.Name" and "a=b", and "Name=" gives an
// empty value. "=x" is refused, and on a refusal both outputs keep their old contents.
bool SplitPropertyAssignment(std::string_view text, std::string& field, std::string& value) {
    const size_t at = text.find('=');
    if (at == std::string_view::npos || at == 0) return false;
    field = std::string(text.substr(0, at));
    value = std::string(text.substr(at + 1));
    return true;
}
