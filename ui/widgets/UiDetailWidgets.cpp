// The detail widgets: their texts and states, the hold-to-repeat press and the mastery summary text.
#include "ui/widgets/UiDetailWidgets.h"

#include "core/coroutine/CoroutineManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/TextFormat.h"
#include "engine/templates/TemplateValue.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "player/extensions/ExtensionsText.h"
#include "ui/widgets/UiUtilReward.h"
#include "ui/widgets/WidgetTemplate.h"

// ---- UiMasterySlot ----

void UiMasterySlot::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    WidgetTemplate::Link(*this, p, "_lbLevel", _lbLevel, ctx);
    WidgetTemplate::Link(*this, p, "_lbStat", _lbStat, ctx);
    WidgetTemplate::Link(*this, p, "_lbBouns", _lbBouns, ctx);
    WidgetTemplate::Link(*this, p, "_button", _button, ctx);
    WidgetTemplate::Link(*this, p, "_imageIcon", _imageIcon, ctx);
    WidgetTemplate::Link(*this, p, "_groupTooltip", _groupTooltip, ctx);
    // The order of the names matters, since SetState uses the state's number as the index. Names
    // are appended, so applying settings a second time puts them behind the first ones.
    if (const engine::TemplateValue* sprites = p.Find("_sprites"); sprites && sprites->IsArray())
        for (const engine::TemplateValue& item : sprites->Items()) _sprites.push_back(item.AsString(""));
}

void UiMasterySlot::SetMasteryLevel(int32_t level) {
    if (engine::Label* label = _lbLevel.Get()) label->SetText(engine::Format("숙련도 Lv. {0} 달성시", level));
}

void UiMasterySlot::SetStats(const std::optional<Stat>& stat) {
    engine::Label* label = _lbStat.Get();
    if (!label) return;
    // Without a stat the label is emptied, so a reused slot keeps no earlier bonus.
    label->SetText(stat ? engine::Format("{0} {1} 증가\n", Extensions::ToText(stat->StatType),
                                         Extensions::ToText(stat->StatType, stat->Amount))
                        : std::string());
}

void UiMasterySlot::SetReward(const std::vector<Reward>& rewards) {
    std::string text;
    // Each reward ends its own line, the last one included; an empty list clears the label.
    for (const Reward& reward : rewards) text += UiUtil::ToText(reward, true) + "\n";
    if (engine::Label* label = _lbBouns.Get()) label->SetText(text);
}

// Rewards are taken strictly in order. With rewardStep 2, steps 1 and 2 show as rewarded, step 3
// becomes normal once currentlevel reaches `level`, and step 4 stays at none even if its level is
// already reached.
void UiMasterySlot::SetMasteryState(int32_t currentlevel, int32_t level, int32_t rewardStep, int32_t step) {
    if (rewardStep >= step) SetRewardedState();
    else if (currentlevel < level || step != rewardStep + 1) SetNoneState();
    else SetNormalState();
}

void UiMasterySlot::SetState(SLOT_STATE type) {
    // The button accepts presses only in the NORMAL state, so any change of state must go through
    // here to keep the two in line.
    if (engine::Button* button = _button.Get()) button->SetInteractable(type == SLOT_STATE::NORMAL);
    _currentSlotState = type;
    const auto index = static_cast<size_t>(type);
    // A state without a sprite keeps the icon it had; the state and the button have already
    // changed by then.
    if (index < _sprites.size())
        if (engine::Image* icon = _imageIcon.Get()) icon->SetSprite(_sprites[index]);
}

void UiMasterySlot::SetActiveTooltip(bool active) {
    if (engine::SceneObject* tooltip = _groupTooltip.Get()) tooltip->SetActive(active);
}

bool UiMasterySlot::IsTooltipShown() const {
    const engine::SceneObject* tooltip = _groupTooltip.Get();
    return tooltip && tooltip->ActiveSelf();
}

// Starts the hold that opens the tooltip. The routine runs on the CoroutineManager and may outlast
// this slot, so the lambdas hold a reference and test it on each use instead of capturing `this`.
void UiMasterySlot::OnPointerDown() {
    _isPressedButton = true;
    engine::Ref<UiMasterySlot> self(this);
    CoroutineManager::Instance().StartRoutine(UiDetail::PressRepeat(
        [self] {
            UiMasterySlot* live = self.Get();
            if (live && live->_isPressedButton) return true;
            if (live) live->SetActiveTooltip(false);
            // Ends the routine both after a release and when the slot is gone; only a slot that
            // still exists has a tooltip to hide.
            return false;
        },
        0.6f, false, [self] { if (self) self->SetActiveTooltip(true); }));
}

// Only lowers the flag. The routine from OnPointerDown sees it at its next check and hides the
// tooltip, up to one 0.2-s step later.
void UiMasterySlot::OnPointerUp() { _isPressedButton = false; }

void UiMasterySlot::OnEnable() { SetActiveTooltip(false); }

// Ends the press here as well, because the routine does not run on this slot: with the flag still
// set it would go on and show the tooltip again.
void UiMasterySlot::OnDisable() {
    _isPressedButton = false;
    SetActiveTooltip(false);
}

// ---- UiStatSlot ----

void UiStatSlot::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    WidgetTemplate::Link(*this, p, "_lbStats", _lbStats, ctx);
    WidgetTemplate::Link(*this, p, "_lbStatsAmount", _lbStatsAmount, ctx);
}

void UiStatSlot::SetStats(STAT_TYPE stat, int32_t amount) {
    if (engine::Label* name = _lbStats.Get()) name->SetText(Extensions::ToText(stat));
    if (engine::Label* value = _lbStatsAmount.Get()) value->SetText(engine::Format("+ {0}", Extensions::ToText(stat, amount)));
}

// ---- UiEnchantOptionText ----

void UiEnchantOptionText::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    WidgetTemplate::Link(*this, p, "_textEnchantOption", _textEnchantOption, ctx);
}

void UiEnchantOptionText::SetBlessOptionText(const std::vector<Stat>& options) {
    std::string text;
    for (size_t i = 0; i < options.size(); ++i) {
        // The separator goes before each option but the first, so none trails: two options read "A
        // +1, B +2". An empty list clears the label.
        if (i > 0) text += ", ";
        text += engine::Format("{0} +{1}", Extensions::ToText(options[i].StatType),
                               Extensions::ToText(options[i].StatType, options[i].Amount));
    }
    SetEnchantOptionText(text);
}

void UiEnchantOptionText::SetEnchantOptionText(std::string_view text) {
    if (engine::Label* label = _textEnchantOption.Get()) label->SetText(std::string(text));
}

std::string UiEnchantOptionText::Text() const {
    const engine::Label* label = _textEnchantOption.Get();
    return label ? label->Text() : std::string();
}

// ---- UiCompareText ----

void UiCompareText::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    WidgetTemplate::Link(*this, p, "_textSourceOption", _textSourceOption, ctx);
    WidgetTemplate::Link(*this, p, "_textTargetOption", _textTargetOption, ctx);
    WidgetTemplate::Link(*this, p, "_compareInstance", _compareInstance, ctx);
    WidgetTemplate::Link(*this, p, "_button", _button, ctx);
}

void UiCompareText::SetSourceOption(std::string_view text) {
    if (engine::Label* label = _textSourceOption.Get()) label->SetText(std::string(text));
}

void UiCompareText::SetTargetOption(std::string_view text) {
    if (engine::Label* label = _textTargetOption.Get()) label->SetText(std::string(text));
}

// Shows the marker only; the text to compare with is set separately through SetTargetOption.
void UiCompareText::SetCompare() {
    if (engine::SceneObject* marker = _compareInstance.Get()) marker->SetActive(true);
}

// Also empties the target text, so call it before SetTargetOption, not after.
void UiCompareText::SetNormal() {
    SetTargetOption("");
    if (engine::SceneObject* marker = _compareInstance.Get()) marker->SetActive(false);
}

void UiCompareText::Clear() {
    // Drops every listener, whoever added it, so a reused line does not run an earlier user's
    // handler. The next user has to add its own again.
    if (engine::Button* button = _button.Get()) button->OnClick().RemoveAllListeners();
    SetSourceOption("");
    SetTargetOption("");
    SetNormal();
}

// ---- shared behaviours ----

engine::Routine UiDetail::PressRepeat(std::function<bool()> isPressed, float budget, bool shrinkStep,
                                      std::function<void()> action) {
    // Seconds between two checks; also the amount each waiting pass takes off the budget.
    float step = 0.2f;
    // Asked once at the start of each pass, so a release during the wait prevents the next action.
    // UiMasterySlot hides its tooltip inside this call, so it must keep being asked until it
    // returns false.
    while (isPressed()) {
        // The budget is the delay before the first action; with 0 or less the action runs in the
        // first pass.
        if (budget > 0) {
            budget = budget - step;
        } else {
            action();
            // Cuts the wait by a tenth after each action, before the wait itself: 0.18 s follows
            // the first action, then 0.162 s, 0.146 s and so on. The last cut goes from about
            // 0.106 s to 0.096 s, where the step stays.
            if (shrinkStep && step > 0.1f) step = step + step * -0.1f;
        }
        co_await CoroutineManager::Waitforseconds(step);
    }
}

std::string UiDetail::GetMasteryStatText(const Stat& mastery25, const Stat& mastery50, const Stat& mastery100,
                                         int32_t level) {
    struct Step {
        int32_t level;
        const Stat* stat;
        const char* prefix;
        const char* format;
    };
    // Rows stand in the order they are written. The level tag appears in both strings of a row
    // because a reached step colours the tag apart from the stat, while an unreached one is a
    // single grey piece.
    const Step steps[] = {{25, &mastery25, "[Lv.25] ", "[Lv.25] {0} + {1}"},
                          {50, &mastery50, "[Lv.50] ", "[Lv.50] {0} + {1}"},
                          {100, &mastery100, "[Lv.100] ", "[Lv.100] {0} + {1}"}};
    std::string text;
    for (size_t i = 0; i < std::size(steps); ++i) {
        const Step& s = steps[i];
        // A missing step takes its line break with it, so three missing steps leave no text (the label hides).
        if (s.stat->StatType == STAT_TYPE::MAX) continue;
        if (i > 0) text += "\n";
        const std::string name = Extensions::ToText(s.stat->StatType);
        const std::string value = Extensions::ToText(s.stat->StatType, s.stat->Amount);
        // Reaching the exact level counts: at level 50 the first two steps show in white and
        // yellow, and the step for 100 stays grey.
        if (level >= s.level)
            text += Extensions::ToColor(s.prefix, "white") +
                    Extensions::ToColor(engine::Format("{0} + {1}", name, value), "yellow");
        else
            text += Extensions::ToColor(engine::Format(s.format, name, value), "grey");
    }
    return text;
}
