// UiBattlePassGroupWindow and its row widgets: the two-track view of a pass: header, one row per step with its
// free and paid reward, single claims and receive-all, in a landscape and a portrait layout.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "data/values/Reward.h"
#include "engine/base/Object.h"
#include "engine/routine/Routine.h"
#include "engine/ui/UiBehaviour.h"
#include "player/battlepass/BattlePassManager.h"
#include "ui/framework/UiBaseWindow.h"

namespace engine {
class Button;
class Image;
class Label;
class ScrollRect;
class SceneObject;
class Slider;
class SpawnPool;
class TemplateBuildContext;
class TemplateValue;
} // namespace engine
class UiTimer;

/// One reward of one track: "imageReward", "labelAmount", "button" and "slotTypeInstances" (DISABLE, NORMAL,
/// COMPLETE, LOCK; one shown).
class UiBattlePassRewardSlot : public engine::UiBehaviour {
public:
    enum class SLOT_STATE : int32_t { DISABLE = 0, NORMAL = 1, COMPLETE = 2, LOCK = 3 };
    enum class PASS_REWARD_TYPE : int32_t { FREE = 0, PASS = 1, MAX = 2 };

    void SetTypeFree() { _currentPassType = PASS_REWARD_TYPE::FREE; }
    void SetTypePass() { _currentPassType = PASS_REWARD_TYPE::PASS; }
    /// Icon and amount; an empty reward shows neither.
    void SetReward(const Reward& reward);
    void SetSlotState(SLOT_STATE state);
    /// Adds a click callback.
    void SetAddClickEvent(std::function<void()> callback) { _onClick.push_back(std::move(callback)); }
    void ClearEvent() { _onClick.clear(); }
    void OnClickButton();
    SLOT_STATE State() const { return _state; }
    std::string Amount() const;

    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

protected:
    void OnStart() override;

private:
    engine::Ref<engine::Image> _imageReward;
    engine::Ref<engine::Label> _labelAmount;
    engine::Ref<engine::Button> _button;
    std::vector<engine::Ref<engine::SceneObject>> _slotTypeInstances;
    PASS_REWARD_TYPE _currentPassType = PASS_REWARD_TYPE::MAX;
    std::vector<std::function<void()>> _onClick;
    SLOT_STATE _state = SLOT_STATE::DISABLE;
};

/// The step node between the two rewards: "lbPointLevel" and "nodeTypeInstance" (FIRST, CENTER, LAST).
class UiBattlePassCountSlot : public engine::UiBehaviour {
public:
    enum class NODE_TYPE : int32_t { FIRST = 0, CENTER = 1, LAST = 2 };
    void SetPointLevel(int level);
    void SetBattlePointState(NODE_TYPE type, bool isReached);
    NODE_TYPE NodeType() const { return _node; }

    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

private:
    engine::Ref<engine::Label> _lbPointLevel;
    std::vector<engine::Ref<engine::SceneObject>> _nodeTypeInstance;
    NODE_TYPE _node = NODE_TYPE::CENTER;
};

/// One step row (template "UiBattleBassGroupSlot"): "orientationInstances" (LANDSCAPE, PORTRAIT) and, per layout,
/// "paidRewardSlots", "freeRewardSlots" and "countSlots" (one name per layout). Every operation applies to both.
class UiBattlePassGroupSlot : public engine::UiBehaviour {
public:
    enum class SLOT_STATE : int32_t { LANDSCAPE = 0, PORTRAIT = 1, MAX = 2 };
    struct GroupData {
        engine::Ref<UiBattlePassRewardSlot> PaidRewardSlot;
        engine::Ref<UiBattlePassRewardSlot> FreeRewardSlot;
        engine::Ref<UiBattlePassCountSlot> CountSlot;
    };

    void SetState(SLOT_STATE state);
    void SetBattlePassRewardData(int step, const Reward& paid, const Reward& free, int requirePoint, int totalPoint,
                                 int lastStep);
    /// The paid reward's state: LOCK while not paid, COMPLETE once claimed (`isReceiveStep`), NORMAL when it can
    /// be claimed now (`isClear`: reached and the track's next step), else DISABLE.
    void SetPaidRewardStep(bool isReceiveStep, bool isClear, bool isPaid);
    /// As the paid reward, without the lock.
    void SetFreeRewardStep(bool isReceiveStep, bool isClear);
    void SetAddPaidCallback(std::function<void()> callback);
    void SetAddFreeCallback(std::function<void()> callback);
    /// Drops every click callback.
    void Clear();
    std::vector<GroupData> Groups() const;
    SLOT_STATE State() const { return _currentState; }

    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

private:
    std::vector<engine::Ref<engine::SceneObject>> _orientationInstances;
    std::vector<engine::Ref<UiBattlePassRewardSlot>> _paid;
    std::vector<engine::Ref<UiBattlePassRewardSlot>> _free;
    std::vector<engine::Ref<UiBattlePassCountSlot>> _count;
    SLOT_STATE _currentState = SLOT_STATE::MAX;
};

/// Its template carries "orientationStateInstances" (landscape, portrait layout), "landscapeScrollRect",
/// "portraitScrollRect", the header "lbPassSesson", "lbLevel", "lbExp", "sliderPassExp", "uiTimmer", the step
/// path "sliderList" and "buttonAllReceive".
class UiBattlePassGroupWindow : public UiBaseWindow {
public:
    enum class ScreenOrientation : int32_t { LandScape = 0, Portarit = 1 };
    static constexpr std::string_view GROUP_SLOT_NAME = "UiBattleBassGroupSlot";
    static constexpr std::string_view EXPIRED_TEXT = "만료된 배틀패스 입니다.";
    static constexpr std::string_view NOTHING_TEXT = "받을 수 있는 보상이 없습니다.";
    static constexpr std::string_view EXP_FORMAT = "{0} / {1} ";

    /// Listens for orientation changes, applies the current one and builds the rows.
    void Open() override;
    using UiBaseWindow::Open;
    /// Stops listening, forgets the claimed steps and stops its routines.
    void Quit() override;
    void RefreshWindow() override { RefreshSlotList(); }
    void SetBattlePassData(int passId, BATTLE_PASS_TYPE type);
    /// Fills the header for the pass's kind.
    void RefetshBannerInfo();
    void OnClickFreeReceive(int step);
    void OnClickPaidReceive(int step);
    void OnClickAllReceiveButton();
    void RefreshOrientation();
    void RefreshSlotList();

    int PassId() const { return _currentSeasonIdx; }
    /// The rows in step order.
    const std::vector<engine::Ref<UiBattlePassGroupSlot>>& Rows() const { return _slotInstances; }
    std::string LevelText() const;
    std::string ExpText() const;
    float ExpValue() const;
    std::vector<float> PathValues() const;
    engine::ScrollRect* List(ScreenOrientation orientation) const;

    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context) override;

protected:
    void OnCreate() override;
    /// Drops the orientation listener of a view destroyed while open.
    void OnDestroy() override;

private:
    void SetCommonBattlePassData();
    void SetEventBattlePassData();
    void SetExpireState();
    void ReceiveReward(int step, bool isPaid);
    engine::Routine UpdateSliders(float value);

    int _currentSeasonIdx = -1;
    BATTLE_PASS_TYPE _currentBattlePassType = BATTLE_PASS_TYPE::MAX;
    int _currentReceiveFreeStep = -1;
    int _currentReceivePayStep = -1;
    std::vector<engine::Ref<UiBattlePassGroupSlot>> _slotInstances;
    engine::Ref<engine::SpawnPool> _spawnPool;
    engine::Ref<engine::ScrollRect> _landscapeScrollRect;
    engine::Ref<engine::ScrollRect> _portraitScrollRect;
    std::vector<engine::Ref<engine::SceneObject>> _orientationStateInstances;
    engine::Ref<engine::Label> _lbPassSesson;
    engine::Ref<engine::Label> _lbLevel;
    engine::Ref<engine::Label> _lbExp;
    engine::Ref<engine::Slider> _sliderPassExp;
    engine::Ref<UiTimer> _uiTimmer;
    std::vector<engine::Ref<engine::Slider>> _sliderList;
    int _orientationEvent = -1;
};

/// Fills the lobby reward popup with `rewards` (equal ones merged) and queues it.
void ShowPassRewardPopup(const std::vector<Reward>& rewards);
