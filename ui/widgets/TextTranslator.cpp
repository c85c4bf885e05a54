// The translation label's template settings and its own label.
#include "ui/widgets/TextTranslator.h"

#include "engine/ui/Label.h"
#include "ui/widgets/WidgetTemplate.h"

// Takes the string-table id and label from the template, a missing id keeping the current one;
// OnCreate searches the owner only while no label is linked.
void TextTranslator::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    _stringTableId = p.GetInt("stringTableId", _stringTableId);
    WidgetTemplate::Link(*this, p, "labelText", _labelText, ctx);
}

void TextTranslator::OnCreate() {
    if (!_labelText) _labelText = Owner().GetComponent<engine::Label>();
}
