// The arena reward popup: a band between each table row and the next, the last row closing the band before it.
#include "screens/arena/UiArenaRewardPopupWindow.h"

#include "data/tables/IdleArenaTables.h"
#include "data/tables/TableManager.h"
#include "engine/pool/SpawnPool.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/TextFormat.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "ui/util/UiUtil.h"
#include "ui/widgets/UiRewardIcons.h"
#include "ui/widgets/UiTemplateSpawn.h"
#include "ui/widgets/WidgetTemplate.h"

// Builds the daily reward list anew from the table at each opening and takes it down on quitting.
// The window spawns a pooled row for each pair of neighbouring table rows, and the row writes its
// label and spawns its own icons. Cleaning up therefore has two levels, icons first and then the
// row. Both levels clear before they fill, so opening again does not add duplicates.
void UiArenaRewardSlot::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    WidgetTemplate::Link(*this, p, "textRank", _textRank, ctx);
    WidgetTemplate::Link(*this, p, "layoutGroup", _layoutGroup, ctx);
}

void UiArenaRewardSlot::SetReward(int startRank, int endRank, const std::vector<Reward>& rewards) {
    if (engine::Label* label = _textRank.Get()) label->SetText(engine::Format(RANK_FORMAT, startRank, endRank));
    // Removes the icons of an earlier call first, so a row that is filled twice shows only the
    // latest rewards.
    ClearRewards();
    if (engine::Transform* parent = _layoutGroup.Get())
        for (const Reward& reward : rewards) UiRewardIcons::Spawn(*parent, reward, _uiItemSlots);
}

void UiArenaRewardSlot::ClearRewards() { UiRewardIcons::DespawnAll(_uiItemSlots); }

std::string UiArenaRewardSlot::RankText() const {
    const engine::Label* label = _textRank.Get();
    return label ? label->Text() : std::string();
}

void UiArenaRewardPopupWindow::OnCreate() {
    UiBaseWindow::OnCreate();
    _scrollRect = BindNode<engine::ScrollRect>("scrollRect");
    _spawnPool = Owner().AddComponent<engine::SpawnPool>();
    engine::Ref<UiArenaRewardPopupWindow> self(this);
    if (auto* close = BindNode<engine::Button>("buttonClose", true))
        close->OnClick().AddListener([self] { if (self) self->OnClickX(); });
}

void UiArenaRewardPopupWindow::Open() {
    UiBaseWindow::Open();
    // Opened over the arena screen, which shares its canvas.
    Owner().SetAsLastSibling();
    SetDailyRewardList();
    // Comes after the rebuild, so the reset applies to the new rows.
    UiUtil::ResetScrollPosition(_scrollRect.Get());
}

void UiArenaRewardPopupWindow::Quit() {
    UiBaseWindow::Quit();
    ClearRows();
}

void UiArenaRewardPopupWindow::ClearRows() {
    engine::SpawnPool* pool = _spawnPool.Get();
    for (const auto& ref : _rewardSlotInstances)
        if (UiArenaRewardSlot* row = ref.Get()) {
            // Icons are released before the row returns to the pool, or the row could carry them
            // into its next use.
            row->ClearRewards();
            if (pool) pool->Despawn(&row->Owner());
        }
    _rewardSlotInstances.clear();
}

void UiArenaRewardPopupWindow::SetDailyRewardList() {
    ClearRows();
    engine::SpawnPool* pool = _spawnPool.Get();
    engine::ScrollRect* list = _scrollRect.Get();
    engine::RectTransform* content = list ? list->Content() : nullptr;
    // The old rows are already gone at this point, so without a pool or content the list stays
    // empty.
    if (!pool || !content) return;
    const auto& rows = TableManager::Instance().ArenaDailyRewardTableData()->Infos;
    // Written as i + 1 < size() because size() is unsigned: size() - 1 would wrap to a huge number
    // for an empty table. A table of n rows gives n - 1 bands, and one with a single row gives
    // none.
    for (size_t i = 0; i + 1 < rows.size(); ++i) {
        engine::SceneObject* object = SpawnUiTemplate(*pool, REWARD_SLOT_NAME, content->GetTransform());
        UiArenaRewardSlot* row = object ? object->GetComponent<UiArenaRewardSlot>() : nullptr;
        if (!row) continue;
        // Start and rewards come from row i, the end from row i + 1. Ranks 1, 10 and 50 give the
        // bands 1 ~ 10 and 10 ~ 50, with the rewards of the first and second row; the last row's
        // own rewards are not shown.
        row->SetReward(rows[i].rank, rows[i + 1].rank, rows[i].reward_list);
        _rewardSlotInstances.emplace_back(row);
    }
}
