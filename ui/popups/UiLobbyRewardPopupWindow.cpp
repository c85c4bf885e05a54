// The reward popups: merging, pooled item slots, the general popup's layout passes and the stage titles.
#include "ui/popups/UiLobbyRewardPopupWindow.h"

#include <algorithm>
#include <string>

#include "core/platform/OrientationManager.h"
#include "core/pools/GameObjectPoolManager.h"
#include "data/tables/StageTables.h"
#include "data/tables/TableManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "player/UserManager.h"
#include "ui/layout/ContentSizeFitterWithMax.h"
#include "ui/util/UiUtil.h"
#include "ui/widgets/UiItemSlot.h"

namespace {
// An amount of 0 stands for one piece when rewards are merged: 0 and 5 of the same item count as 1
// + 5 = 6. Other amounts pass unchanged.
int32_t CountedAmount(const Reward& reward) { return reward.Amount == 0 ? 1 : reward.Amount; }
} // namespace

void UiLobbyRewardPopupWindow::OnCreate() {
    UiPopupWindow::OnCreate();
    layoutRewardInventory = BindNode<engine::LayoutGroup>("layoutRewardInventory");
    engine::Ref<UiLobbyRewardPopupWindow> self(this);
    if (auto* ok = BindNode<engine::Button>("buttonOk", true))
        ok->OnClick().AddListener([self] { if (self) self->OnClickOk(); });
}

// With `isSort` set this merges rather than orders: rewards of equal type and index become one,
// placed where the first of them stood. For a countable type, A x2, B x1, A x3 gives A x5, B x1.
// Without it the list comes back as a plain copy, duplicates included.
std::vector<Reward> UiLobbyRewardPopupWindow::SortRewards(const std::vector<Reward>& rewards, bool isSort) {
    if (!isSort) return rewards;
    std::vector<Reward> merged;
    for (const Reward& reward : rewards) {
        auto same = std::find_if(merged.begin(), merged.end(), [&](const Reward& r) {
            return r.RewardType == reward.RewardType && r.Index == reward.Index;
        });
        // The normalising constructor keeps no amount for costumes, skills and equipment, so equal ones merge
        // into a slot of 1 (shown without a count), as the game has always shown them.
        if (same == merged.end()) merged.emplace_back(reward.RewardType, reward.Index, CountedAmount(reward));
        else *same = Reward(*same, same->Amount + CountedAmount(reward));
    }
    return merged;
}

// Adds to the slots already shown; only ClearItemSlots removes them, so two calls in one showing
// display both lists. Merging works within one call, not across calls. A null list adds nothing.
void UiLobbyRewardPopupWindow::SetItemRewards(const std::vector<Reward>* rewards, bool isSort) {
    if (!rewards) return;
    for (const Reward& reward : SortRewards(*rewards, isSort))
        if (UiItemSlot* slot = CreateItemSlot(reward)) itemSlots.emplace_back(slot);
}

void UiLobbyRewardPopupWindow::SetItemReward(const Reward& reward) {
    if (UiItemSlot* slot = CreateItemSlot(reward)) itemSlots.emplace_back(slot);
}

// Takes a slot from the shared UI pool, parented to the reward layout, and fills it. It returns
// null when the layout, the spawned object or its slot component is absent, and the callers then
// record nothing.
UiItemSlot* UiLobbyRewardPopupWindow::CreateItemSlot(const Reward& reward) {
    engine::LayoutGroup* layout = layoutRewardInventory.Get();
    if (!layout) return nullptr;
    GameObjectPoolManager& pools = GameObjectPoolManager::Instance();
    engine::Transform* spawned = pools.SpawnUiPrefab(std::string(ITEM_SLOT_NAME), &layout->GetTransform());
    if (!spawned) return nullptr;
    auto* slot = spawned->Owner().GetComponent<UiItemSlot>();
    if (!slot) {
        // The object goes back at once, because no list would remember it for ClearItemSlots.
        pools.DespawnUiPrefab(spawned);
        return nullptr;
    }
    UiUtil::ApplyItemSlotIcon(*slot, reward);
    slot->SetTradeable(0);
    slot->SetCount(reward.Amount);
    return slot;
}

void UiLobbyRewardPopupWindow::ClearItemSlots() {
    GameObjectPoolManager& pools = GameObjectPoolManager::Instance();
    for (const auto& ref : itemSlots) {
        UiItemSlot* slot = ref.Get();
        if (!slot) continue;
        // The slot is emptied while this popup still holds it, since the pool may hand it out
        // elsewhere afterwards.
        slot->ClearSlot();
        pools.DespawnUiPrefab(&slot->Owner().GetTransform());
    }
    itemSlots.clear();
}

void UiLobbyRewardPopupWindow::Quit() {
    UiPopupWindow::Quit();
    ClearItemSlots();
}

void UiRewardPopupWindow::OnCreate() {
    UiLobbyRewardPopupWindow::OnCreate();
    contentSizeFilter = BindNode<ContentSizeFitterWithMax>("contentSizeFilter");
    rootLayoutgroup = BindNode<engine::LayoutGroup>("rootLayoutgroup");
}

void UiRewardPopupWindow::Open() {
    UiLobbyRewardPopupWindow::Open();
    Owner().SetAsLastSibling();
    UpdateLayout();
    // Zero means not subscribed. A second Open without a Quit between them therefore updates the
    // layout again but adds no second listener.
    if (_orientationEvent == 0) {
        engine::Ref<UiRewardPopupWindow> self(this);
        _orientationEvent = OrientationManager::Instance().AddEvent([self] {
            if (UiRewardPopupWindow* popup = self.Get()) popup->OnChangeOrientation();
        });
    }
}

// Needs the slots in place, so rewards are set before Open. The root is rebuilt first, and then
// the reward grid and its size fitter take turns on each axis, the grid leading so that the fitter
// works from its new figures.
void UiRewardPopupWindow::UpdateLayout() {
    if (engine::LayoutGroup* root = rootLayoutgroup.Get())
        if (engine::RectTransform* rect = root->GetRectTransform()) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
    engine::LayoutGroup* rewards = layoutRewardInventory.Get();
    ContentSizeFitterWithMax* fitter = contentSizeFilter.Get();
    // Vertical first: the rows the slots need decide the height before the width is settled.
    if (rewards) {
        rewards->CalculateLayoutInputVertical();
        rewards->SetLayoutVertical();
    }
    if (fitter) fitter->SetLayoutVertical();
    if (rewards) {
        rewards->CalculateLayoutInputHorizontal();
        rewards->SetLayoutHorizontal();
    }
    if (fitter) fitter->SetLayoutHorizontal();
}

void UiRewardPopupWindow::Quit() {
    UiLobbyRewardPopupWindow::Quit();
    StopAllRoutines();
    // The manager may already be gone, for example at shutdown, and Instance is then not called.
    // The id is reset in either case, so the next Open subscribes again.
    if (_orientationEvent != 0 && !OrientationManager::IsNull()) OrientationManager::Instance().RemoveEvent(_orientationEvent);
    _orientationEvent = 0;
}

// Drops a layout pass still waiting for the end of the frame. The orientation listener stays until
// Quit.
void UiRewardPopupWindow::OnDisable() {
    UiLobbyRewardPopupWindow::OnDisable();
    StopAllRoutines();
}

void UiRewardPopupWindow::OnChangeOrientation() {
    // Stopping the earlier routine first leaves one layout pass even when several changes arrive
    // in the same frame. The listener can also fire while the popup is inactive, hence the test
    // before starting.
    StopAllRoutines();
    if (Owner().ActiveInHierarchy()) StartRoutine(UpdateLayoutAtEndOfFrame());
}

engine::Routine UiRewardPopupWindow::UpdateLayoutAtEndOfFrame() {
    // Waiting lets the rest of the frame react to the turn before anything is measured.
    co_await engine::WaitEndOfFrame{};
    UpdateLayout();
}

// Shared by the clear and fail popups. The battle type picks the table in which TableId is looked
// up, as the same number can name a floor in one and a stage in the other. Other battle types give
// an empty name.
std::string CurrentBattleName() {
    const BattleInfo& battle = UserManager::Instance().BattleInfo;
    const TableManager& tables = TableManager::Instance();
    // The popup is filled in the middle of recording a clear: a battle info without its row leaves the title
    // empty rather than stopping the clear half-way.
    switch (battle.BattleType) {
    case BATTLE_TYPE::INFINITE_TOWER: {
        const auto* floor = tables.InfiniteTowerTableData()->TryFindData(battle.TableId);
        return floor ? floor->name : std::string();
    }
    case BATTLE_TYPE::STAGE: {
        const auto* stage = tables.StageTableData()->TryFindData(battle.TableId);
        return stage ? stage->name : std::string();
    }
    default: return {};
    }
}

void UiLobbyStageClearRewardPopupWindow::OnCreate() {
    UiLobbyRewardPopupWindow::OnCreate();
    textStageName = BindNode<engine::Label>("textStageName");
}

// Sets the title even when `rewards` is null, in which case no slots are added. Rewards are
// merged. The battle info must still describe the finished battle when this is called.
void UiLobbyStageClearRewardPopupWindow::SetStageClearInfo(const std::vector<Reward>* rewards) {
    if (engine::Label* title = textStageName.Get()) title->SetText(CurrentBattleName());
    SetItemRewards(rewards, true);
}

// Builds directly on UiPopupWindow and so has no reward slots. It binds its own OK button, which
// does the same as the close button.
void UiLobbyStageFailPopupWindow::OnCreate() {
    UiPopupWindow::OnCreate();
    textStageName = BindNode<engine::Label>("textStageName");
    engine::Ref<UiLobbyStageFailPopupWindow> self(this);
    if (auto* ok = BindNode<engine::Button>("buttonOk", true))
        ok->OnClick().AddListener([self] { if (self) self->OnClickX(); });
}

void UiLobbyStageFailPopupWindow::SetStageFail() {
    if (engine::Label* title = textStageName.Get()) title->SetText(CurrentBattleName());
}
