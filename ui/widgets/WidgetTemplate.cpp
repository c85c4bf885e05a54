// Node lookup of the widgets' template settings.
#include "ui/widgets/WidgetTemplate.h"

namespace WidgetTemplate {

engine::SceneObject* FindNode(engine::SceneObject& owner, std::string_view name, engine::TemplateBuildContext& ctx) {
    engine::SceneObject* node = engine::FindNamedDescendant(owner, name);
    if (!node) node = ctx.FindNode(name);
    if (!node) ctx.Error("\"" + owner.Name() + "\": no node \"" + std::string(name) + "\"");
    return node;
}

} // namespace WidgetTemplate
