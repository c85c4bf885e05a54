// The opened-contents popup: its rows and their pool.
#include "ui/popups/UiOpenContentsWindow.h"

#include <string>

#include "engine/pool/SpawnPool.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "ui/widgets/UiTemplateSpawn.h"
#include "ui/widgets/WidgetTemplate.h"

// Fills a popup with one pooled row per named entry. AddOpenContents spawns each row under
// transformVertical and keeps a reference to it, Open refits the background, and Quit gives the
// kept rows back to the pool. OnCreate has to run first, as it binds the parent and adds the pool.
// Rows belong before Open, because adding one does not rebuild the background.
void UiContentsInfo::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    WidgetTemplate::Link(*this, p, "textInfo", textInfo, ctx);
}

void UiContentsInfo::SetInfo(std::string_view text) {
    if (engine::Label* label = textInfo.Get()) label->SetText(std::string(text));
}

void UiOpenContentsWindow::OnCreate() {
    UiPopupWindow::OnCreate();
    transformVertical = BindNode<engine::RectTransform>("transformVertical");
    fitterBg = BindNode<engine::RectTransform>("fitterBg");
    spawnPool = Owner().AddComponent<engine::SpawnPool>();
    // The listener holds a Ref and tests it, so a click does nothing once the window is gone.
    engine::Ref<UiOpenContentsWindow> self(this);
    if (auto* ok = BindNode<engine::Button>("buttonOk", true))
        ok->OnClick().AddListener([self] { if (self) self->OnClickX(); });
}

void UiOpenContentsWindow::AddOpenContents(const ContentsTable::ContentsData& data) {
    if (data.contents_name.empty()) return;
    engine::SpawnPool* pool = spawnPool.Get();
    engine::RectTransform* parent = transformVertical.Get();
    if (!pool || !parent) return;
    engine::SceneObject* object = SpawnUiTemplate(*pool, UI_CONTENTS_INFO, *parent);
    UiContentsInfo* row = object ? object->GetComponent<UiContentsInfo>() : nullptr;
    if (!row) {
        // Quit returns just the rows kept in contentsInfos, so an object without the row component
        // must go back here.
        if (object) pool->Despawn(object);
        return;
    }
    row->SetInfo(data.contents_name);
    contentsInfos.emplace_back(row);
}

void UiOpenContentsWindow::Open() {
    UiPopupWindow::Open();
    if (engine::RectTransform* bg = fitterBg.Get()) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*bg);
}

void UiOpenContentsWindow::Quit() {
    UiPopupWindow::Quit();
    engine::SpawnPool* pool = spawnPool.Get();
    for (const auto& ref : contentsInfos)
        if (UiContentsInfo* row = ref.Get(); row && pool) pool->Despawn(&row->Owner());
    // Without this a second Quit would despawn the same rows again.
    contentsInfos.clear();
}
