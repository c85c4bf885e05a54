// Registration of the list framework's template kinds.
#include "ui/widgets/ListComponentKinds.h"

#include "engine/loop/Application.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateInstantiator.h"
#include "ui/widgets/UiCellGridGroup.h"

namespace {
/// Marks the run whose kind registry holds the list framework's kinds.
struct ListKindsRegistered {
    bool done = false;
};
} // namespace

void RegisterListComponentKinds() {
    bool& registered = engine::ApplicationStore<ListKindsRegistered>().done;
    if (registered) return;
    registered = true;
    engine::TemplateKinds::Register("UiCellGridGroup", [](engine::SceneObject& o, const engine::TemplateValue&,
                                                          engine::TemplateBuildContext&) -> engine::Component* {
        return o.AddComponent<UiCellGridGroup>();
    });
}
