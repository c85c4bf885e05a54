// The small widgets of the detail popups and the crafting, collection and market screens: mastery step slots,
// stat pairs, option lines, compared option lines, the hold-to-repeat press and the mastery summary text.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/coroutine/CoroutineManager.h"
#include "data/values/Reward.h"
#include "data/values/Stat.h"
#include "engine/base/Object.h"
#include "engine/routine/Routine.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {
class Button;
class Image;
class Label;
class SceneObject;
class TemplateBuildContext;
class TemplateValue;
} // namespace engine

/// One mastery reward step (25, 50 or 100) with its bonus stat, its rewards, its claim button and a tooltip shown
/// while the slot is held.
class UiMasterySlot : public engine::UiBehaviour {
public:
    enum class SLOT_STATE : int32_t { NONE = 0, NORMAL = 1, REWARDED = 2, MAX = 3 };

    /// "숙련도 Lv. {0} 달성시".
    void SetMasteryLevel(int32_t level);
    /// "{0} {1} 증가\n" with the stat's name and value text; empty without a stat.
    void SetStats(const std::optional<Stat>& stat);
    /// One reward per line, with its amount when above 0.
    void SetReward(const std::vector<Reward>& rewards);
    /// Claimed once rewardStep reaches step; claimable only at the level and when every earlier step is claimed.
    void SetMasteryState(int32_t currentlevel, int32_t level, int32_t rewardStep, int32_t step);
    /// The button is interactable exactly in NORMAL; the icon follows the state.
    void SetState(SLOT_STATE type);
    void SetNoneState() { SetState(SLOT_STATE::NONE); }
    void SetNormalState() { SetState(SLOT_STATE::NORMAL); }
    void SetRewardedState() { SetState(SLOT_STATE::REWARDED); }
    bool IsNormalState() const { return _currentSlotState == SLOT_STATE::NORMAL; }
    SLOT_STATE CurrentState() const { return _currentSlotState; }
    engine::Button* GetButton() const { return _button.Get(); }
    void SetActiveTooltip(bool active);
    bool IsTooltipShown() const;
    /// The hold that shows the tooltip after 0.6 s.
    void OnPointerDown();
    void OnPointerUp();

    engine::Label* LevelLabel() const { return _lbLevel.Get(); }
    engine::Label* StatLabel() const { return _lbStat.Get(); }
    engine::Label* BonusLabel() const { return _lbBouns.Get(); }

    /// Reads "_lbLevel", "_lbStat", "_lbBouns", "_button", "_imageIcon", "_groupTooltip" (node names) and
    /// "_sprites" (sprite names per state).
    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Ref<engine::Label> _lbLevel;
    engine::Ref<engine::Label> _lbStat;
    engine::Ref<engine::Label> _lbBouns;
    engine::Ref<engine::Button> _button;
    engine::Ref<engine::Image> _imageIcon;
    std::vector<std::string> _sprites;
    engine::Ref<engine::SceneObject> _groupTooltip;
    bool _isPressedButton = false;
    SLOT_STATE _currentSlotState = SLOT_STATE::MAX;
};

/// One stat name and its value.
class UiStatSlot : public engine::UiBehaviour {
public:
    /// The name, and "+ {0}" with the value text.
    void SetStats(STAT_TYPE stat, int32_t amount);
    /// Reads "_lbStats" and "_lbStatsAmount".
    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

private:
    engine::Ref<engine::Label> _lbStats;
    engine::Ref<engine::Label> _lbStatsAmount;
};

/// One enchant or bless option line.
class UiEnchantOptionText : public engine::UiBehaviour {
public:
    /// "{0} +{1}" per stat, joined by ", ".
    void SetBlessOptionText(const std::vector<Stat>& options);
    void SetEnchantOptionText(std::string_view text);
    std::string Text() const;
    /// Reads "_textEnchantOption".
    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

private:
    engine::Ref<engine::Label> _textEnchantOption;
};

/// A source option text beside a target option text, with a compare marker.
class UiCompareText : public engine::UiBehaviour {
public:
    void SetSourceOption(std::string_view text);
    void SetTargetOption(std::string_view text);
    void SetCompare();
    /// Empties the target and hides the marker.
    void SetNormal();
    /// Drops the button's listeners and empties both texts, then SetNormal.
    void Clear();
    engine::Button* GetButton() const { return _button.Get(); }
    /// Reads "_textSourceOption", "_textTargetOption", "_compareInstance", "_button".
    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

private:
    engine::Ref<engine::Label> _textSourceOption;
    engine::Ref<engine::Label> _textTargetOption;
    engine::Ref<engine::SceneObject> _compareInstance;
    engine::Ref<engine::Button> _button;
};

namespace UiDetail {

/// The hold-to-repeat press: while `isPressed` answers true, waits out `budget` in steps of 0.2 s, then runs
/// `action` after every wait; with `shrinkStep` each wait after an action is 10 % shorter while it is above
/// 0.1 s. Single precision throughout, so a budget of 0.6 takes four waits. Started on the CoroutineManager, so it
/// outlives its owner's own routines; the owner's `isPressed` must stop answering true once the owner is gone.
engine::Routine PressRepeat(std::function<bool()> isPressed, float budget, bool shrinkStep, std::function<void()> action);

/// A detail popup's enhance hold: sets `owner.*pressed`, clears `owner.*enhanced`, then PressRepeat (steps
/// shrinking) with `budget`, each repeat setting `enhanced` and calling `action(owner)`. The routine holds only a
/// reference, so a popup gone or released (its flag cleared) ends it.
template <class T, class Action>
void StartEnhanceHold(T& owner, bool T::*pressed, bool T::*enhanced, float budget, Action action) {
    owner.*pressed = true;
    owner.*enhanced = false;
    engine::Ref<T> self(&owner);
    CoroutineManager::Instance().StartRoutine(PressRepeat(
        [self, pressed] { return self && self.Get()->*pressed; }, budget, true,
        [self, enhanced, action] {
            if (T* live = self.Get()) {
                live->*enhanced = true;
                action(*live);
            }
        }));
}

/// One line per step (25, 50, 100) whose stat is not MAX: reached steps white prefix and yellow text, others grey;
/// the 50 and 100 lines are each preceded by a line break (a missing line has none).
std::string GetMasteryStatText(const Stat& mastery25, const Stat& mastery50, const Stat& mastery100, int32_t level);

} // namespace UiDetail
