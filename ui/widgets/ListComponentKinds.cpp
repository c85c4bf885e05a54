// Registration of the list framework's template kinds.
#include "ui/widgets/ListComponentKinds.h"

#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateInstantiator.h"
#include "ui/widgets/UiCellGridGroup.h"

void RegisterListComponentKinds() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    engine::TemplateKinds::Register("UiCellGridGroup", [](engine::SceneObject& o, const engine::TemplateValue&,
                                                          engine::TemplateBuildContext&) -> engine::Component* {
        return o.AddComponent<UiCellGridGroup>();
    });
}
