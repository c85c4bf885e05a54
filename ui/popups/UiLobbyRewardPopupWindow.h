// UiLobbyRewardPopupWindow and its kinds: the popups that tell the player what was gained, one item slot a reward.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/values/Reward.h"
#include "engine/base/Object.h"
#include "engine/routine/Routine.h"
#include "ui/framework/UiPopupWindow.h"

namespace engine {
class Button;
class Label;
class LayoutGroup;
class RectTransform;
} // namespace engine
class ContentSizeFitterWithMax;
class UiItemSlot;

/// Base of every popup that lists rewards as pooled item slots under "layoutRewardInventory"; its "buttonOk"
/// calls OnClickOk. Slots accumulate until the popup quits.
class UiLobbyRewardPopupWindow : public UiPopupWindow<UiLobbyRewardPopupWindow> {
public:
    /// The UI template every reward slot is spawned from.
    static constexpr std::string_view ITEM_SLOT_NAME = "UiItemSlot";

    /// Nothing for a null list; otherwise one slot per reward of SortRewards(rewards, isSort), in order.
    void SetItemRewards(const std::vector<Reward>* rewards, bool isSort);
    void SetItemReward(const Reward& reward);
    /// A slot spawned under the reward layout and filled from `reward` (not yet kept); null when none spawns.
    UiItemSlot* CreateItemSlot(const Reward& reward);
    /// With `isSort` equal (type, index) pairs merge, in the order each first appeared; an amount of 0 counts 1.
    static std::vector<Reward> SortRewards(const std::vector<Reward>& rewards, bool isSort);
    /// Clears every kept slot and returns it to the UI template pool.
    void ClearItemSlots();
    /// Base quit, then the slots go back.
    void Quit() override;
    virtual void OnClickOk() { Quit(); }

    const std::vector<engine::Ref<UiItemSlot>>& ItemSlots() const { return itemSlots; }

protected:
    void OnCreate() override;

    engine::Ref<engine::LayoutGroup> layoutRewardInventory;
    std::vector<engine::Ref<UiItemSlot>> itemSlots;
};

/// The general reward popup ("contentSizeFilter", "rootLayoutgroup"): drawn above the other popups, laid out to
/// its slots, and laid out again after the device turns.
class UiRewardPopupWindow : public UiLobbyRewardPopupWindow {
public:
    void Open() override;
    using UiLobbyRewardPopupWindow::Open;
    /// The root layout at once, then the reward layout and the fitter, vertical first.
    void UpdateLayout();
    void Quit() override;

protected:
    void OnCreate() override;
    void OnDisable() override;

private:
    engine::Routine UpdateLayoutAtEndOfFrame();
    void OnChangeOrientation();

    /// Sizes the popup to its slots, no larger than the screen holds.
    engine::Ref<ContentSizeFitterWithMax> contentSizeFilter;
    engine::Ref<engine::LayoutGroup> rootLayoutgroup;
    int _orientationEvent = 0;
};

/// The stage-clear popup: the cleared stage's or tower floor's name ("textStageName") over its rewards.
class UiLobbyStageClearRewardPopupWindow : public UiLobbyRewardPopupWindow {
public:
    /// The battle's name as title, then the rewards merged.
    void SetStageClearInfo(const std::vector<Reward>* rewards);

protected:
    void OnCreate() override;

private:
    engine::Ref<engine::Label> textStageName;
};

/// The stage-fail popup ("textStageName").
class UiLobbyStageFailPopupWindow : public UiPopupWindow<UiLobbyStageFailPopupWindow> {
public:
    void SetStageFail();

protected:
    void OnCreate() override;

private:
    engine::Ref<engine::Label> textStageName;
};

/// A reward entry of the reward lists; it does nothing.
class UiLobbyRewardSlot : public engine::UiBehaviour {};

/// The name of the current battle: the tower floor's or the stage's row name, empty for other battles.
std::string CurrentBattleName();
