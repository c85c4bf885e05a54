// The item popup: filling it from the table, its two states, and using a box.
#include "screens/inventory/UiItemInfoPopupWindow.h"

#include <string>

#include "core/atlas/AtlasManager.h"
#include "data/tables/ItemTables.h"
#include "data/tables/TableUtil.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "player/UserManager.h"
#include "player/extensions/ExtensionsText.h"
#include "player/record/RecordUtil.h"
#include "records/NetBagData.h"
#include "screens/shop/UiSelectRewardPopupWindow.h"
#include "ui/framework/MainUiController.h"
#include "ui/popups/UiLobbyRewardPopupWindow.h"
#include "ui/util/UiUtil.h"
#include "ui/widgets/UiUtilReward.h"

// Shows one item with its icon, name, description and amount, and lets the player use it when it
// is a box held in the bag. Filling from a bag entry remembers that entry and then runs the table
// fill, which picks the view-only or the usable state. The remembered entry and the item kind then
// decide what the use button does: a selective box moves on to its own popup, while a resource box
// pays out here. Quit clears both, so the popup has to be filled again for its next showing.
void UiItemInfoPopupWindow::OnCreate() {
    UiPopupWindow::OnCreate();
    _scrollRect = BindNode<engine::ScrollRect>("_scrollRect", true);
    _textItemName = BindNode<engine::Label>("_textItemName");
    _imageItem = BindNode<engine::Image>("_imageItem");
    _amountInstance = BindObject("_amountInstance");
    _textItemAmount = BindNode<engine::Label>("_textItemAmount");
    _textItemDecription = BindNode<engine::Label>("_textItemDecription");
    _stateInstances = {BindObject("stateOnlyView"), BindObject("stateUseable")};
    _buttonUse = BindNode<engine::Button>("_buttonUse");
    engine::Ref<UiItemInfoPopupWindow> self(this);
    if (engine::Button* use = _buttonUse.Get()) use->OnClick().AddListener([self] { if (self) self->OnClickUseButton(); });
    if (engine::Button* close = BindNode<engine::Button>("buttonClose", true))
        close->OnClick().AddListener([self] { if (self) self->OnClickX(); });
}

void UiItemInfoPopupWindow::SetItemData(const NetBagData& data) {
    // The row is checked before the entry is stored, so a rejected entry leaves both the
    // remembered one and the shown item in place.
    if (static_cast<BAG_TYPE>(data.type) != BAG_TYPE::ITEM || !TableUtil::FindItemTableData(data.attr_idx)) return;
    _cachedBagData = &data;
    SetItemData(data.attr_idx, data.amount);
}

void UiItemInfoPopupWindow::SetItemData(int32_t tableId, int32_t amount) {
    const auto* row = TableUtil::FindItemTableData(tableId);
    if (!row) return;
    if (engine::Image* icon = _imageItem.Get()) {
        const auto sprite = AtlasManager::Instance().GetSprite(row->atlas_name, row->icon_name);
        icon->SetSprite(sprite ? sprite->ImageName() : std::string());
    }
    if (engine::Label* name = _textItemName.Get()) name->SetText(row->item_name);
    if (engine::Label* description = _textItemDecription.Get())
        description->SetText(UiUtil::AppendRewradDescription(Reward(REWARD_TYPE::ITEM, tableId, amount)));
    // An amount of 0 means there is no count to show, so the whole group is hidden instead of
    // printing 0.
    if (engine::SceneObject* group = _amountInstance.Get()) group->SetActive(amount != 0);
    if (amount != 0)
        if (engine::Label* label = _textItemAmount.Get()) label->SetText(Extensions::ToPrice(amount));
    _currentItemType = row->item_type;
    // A box shown from a bare table id stays view-only, because using it needs a bag entry to
    // spend.
    const bool usable = _cachedBagData &&
                        (_currentItemType == ITEM_TYPE::RESOURCE_BOX || _currentItemType == ITEM_TYPE::SELECTIVE_BOX);
    SetItemState(usable ? STATE_TYPE::USEABLE : STATE_TYPE::ONLYVIEW);
}

void UiItemInfoPopupWindow::SetItemState(STATE_TYPE type) {
    _currentState = type;
    // The index is the enum value: 0 is stateOnlyView and 1 is stateUseable, so the list built in
    // OnCreate must keep that order.
    for (size_t i = 0; i < _stateInstances.size(); ++i)
        if (engine::SceneObject* state = _stateInstances[i].Get())
            state->SetActive(static_cast<int32_t>(i) == static_cast<int32_t>(type));
}

void UiItemInfoPopupWindow::Open() {
    UiPopupWindow::Open();
    Owner().SetAsLastSibling();
    if (engine::ScrollRect* scroll = _scrollRect.Get()) scroll->SetVerticalNormalizedPosition(1);
}

void UiItemInfoPopupWindow::Quit() {
    UiPopupWindow::Quit();
    _cachedBagData = nullptr;
    if (engine::Image* icon = _imageItem.Get()) icon->SetSprite(std::string());
    _currentItemType = ITEM_TYPE::NONE;
}

void UiItemInfoPopupWindow::OnClickUseButton() {
    const NetBagData* entry = _cachedBagData;
    if (!entry) return;
    // Copied now so that the record written after the entry is spent does not have to read the
    // entry again.
    const int32_t tableId = entry->attr_idx;
    if (_currentItemType == ITEM_TYPE::SELECTIVE_BOX) {
        // The box is spent by that popup once the player picks a reward.
        if (MainUiController* root = UiUtil::GetMainUiController())
            if (UiSelectRewardPopupWindow* popup = root->UiSelectRewardPopupWindow()) {
                popup->SetSelectiveBox(tableId);
                popup->Open();
            }
        Quit();
        return;
    }
    if (_currentItemType != ITEM_TYPE::RESOURCE_BOX) return;
    const auto* row = TableUtil::FindItemTableData(tableId);
    if (!row) return;
    const auto param = TableUtil::ParseItemParam(row->param);
    if (!param) return;
    UserManager& user = UserManager::Instance();
    // The payout depends on the last cleared stage as well as on the param of the box. A NONE
    // result leaves before anything is granted or spent, as do the checks above.
    const Reward reward = TableUtil::FindResourceReward(*param, user.GetLastClearStageIndex());
    if (reward.RewardType == REWARD_TYPE::NONE) return;
    user.AddReward(REWARD_EVENT_TYPE::RESOURCE_BOX, reward);
    if (UiLobbyRewardPopupWindow* popup = UiLobbyRewardPopupWindow::Instance()) {
        popup->SetItemReward(reward);
        popup->AddOpenEvent();
    }
    // One unit is spent per use, after the reward is granted. The pointer is dropped right away so
    // that nothing below reads the entry once it has been spent.
    user.ConsumeItem(entry, 1);
    _cachedBagData = nullptr;
    RecordUtil::SetUseResourceBox(tableId);
    Quit();
}
