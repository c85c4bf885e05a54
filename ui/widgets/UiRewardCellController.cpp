// The reward list: reloads from the start, rows from its template.
#include "ui/widgets/UiRewardCellController.h"

#include <string>

#include "engine/pool/SpawnTemplate.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateLinks.h"
#include "engine/ui/RecyclingScrollList.h"
#include "ui/widgets/UiCellGridGroup.h"

// Connects a recycling scroll list to a row template named in the UI template. The base start runs
// first, then the list is reloaded, and the list's rows come from SetCellView, which hands them
// out unfilled.
void UiRewardCellController::OnStart() {
    BaseCellController::OnStart();
    SetDataInfos();
}

void UiRewardCellController::SetDataInfos() {
    if (ScrollRectEx()) ReloadData(false);
}

engine::RecyclingCellView* UiRewardCellController::SetCellView(int) {
    engine::RecyclingScrollList* list = ScrollRectEx();
    // A missing list or row template yields no row, as does a row of another type, through the
    // cast.
    if (!list || !uiMultipleCellGroup) return nullptr;
    return dynamic_cast<UiCellGridGroup*>(list->GetCellView(uiMultipleCellGroup));
}

void UiRewardCellController::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    BaseCellController::ApplyTemplateSettings(p, ctx);
    // An absent name keeps the current row template, and an unknown one is reported and also keeps
    // it.
    if (const std::string row = p.GetString("uiMultipleCellGroup"); !row.empty()) {
        if (auto tmpl = ctx.FindTemplate(row)) uiMultipleCellGroup = engine::SpawnTemplate::FromTemplate(tmpl);
        else ctx.Error("UiRewardCellController: no template node \"" + row + "\" for uiMultipleCellGroup");
    }
}
