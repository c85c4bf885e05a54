// TextTranslator: a label component kept with its string-table id for translation; it sets no text.
#pragma once

#include <cstdint>

#include "engine/base/Object.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {
class Label;
class TemplateBuildContext;
class TemplateValue;
} // namespace engine

/// Its label ("labelText", else the label on its own object) shows what the template gives it.
class TextTranslator : public engine::UiBehaviour {
public:
    int32_t StringTableId() const { return _stringTableId; }
    engine::Label* LabelText() const { return _labelText.Get(); }

    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

protected:
    void OnCreate() override;

private:
    int32_t _stringTableId = 0;
    engine::Ref<engine::Label> _labelText;
};
