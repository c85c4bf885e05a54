// The item slot: setters, clearing, and the press cycle with its long-press watch and tooltip.
#include "ui/widgets/UiItemSlot.h"

#include <string>

#include "core/atlas/AtlasManager.h"
#include "core/coroutine/CoroutineManager.h"
#include "data/extensions/Extensions.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateInstantiator.h"
#include "engine/templates/TemplateValue.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "player/extensions/ExtensionsText.h"
#include "ui/widgets/PointerListeners.h"
#include "ui/widgets/UiSimpleToolTip.h"
#include "ui/widgets/UiUtilReward.h"
#include "ui/widgets/WidgetTemplate.h"

namespace {

// Fills a slot's images and labels and runs its press cycle. The setters write straight to the
// linked children and skip missing ones. A pointer down sets _isPressed and starts LongPressWatch,
// which turns a lasting press into a long one and opens the tooltip for the cached reward. A click
// or a pointer exit then resets both press flags and closes the tooltip; the click handlers run
// only for a press that has not become long.
const engine::Color kBannedTint{0.5f, 0.5f, 0.5f, 1};

// Switches the label's whole object, not just its text. The text is written only when shown, so a
// hidden label keeps its old one.
void ShowLabel(engine::Label* label, bool show, std::string text) {
    if (!label) return;
    label->Owner().SetActive(show);
    if (show) label->SetText(std::move(text));
}

// The tooltip is one shared instance, so this closes it whichever slot opened it.
void CloseTooltip() {
    if (!UiSimpleToolTip::IsInstance()) return;
    UiSimpleToolTip* tooltip = UiSimpleToolTip::Instance();
    if (tooltip && tooltip->IsOpen(false)) tooltip->Quit();
}

} // namespace

void UiItemSlot::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    WidgetTemplate::Link(*this, p, "imageSlot", _imageSlot, ctx);
    WidgetTemplate::Link(*this, p, "imageIcon", _imageIcon, ctx);
    WidgetTemplate::Link(*this, p, "imageTradeable", _imageTradeable, ctx);
    WidgetTemplate::Link(*this, p, "imageEnchanted", _imageEnchanted, ctx);
    WidgetTemplate::Link(*this, p, "labelCount", _labelCount, ctx);
    WidgetTemplate::Link(*this, p, "lbNameText", _lbNameText, ctx);
    WidgetTemplate::Link(*this, p, "lbGradeText", _lbGradeText, ctx);
    WidgetTemplate::Link(*this, p, "labelEhanceLevel", _labelEhanceLevel, ctx);
}

// The size read here is what ClearSlot later restores, so resizing a slot in use does not carry
// over to its next use. The press starts only through PointerDownListener: without that component
// _isPressed stays false and OnClick runs no handlers. Each listener holds a Ref and tests it, as
// it may be called after the slot is gone.
void UiItemSlot::OnCreate() {
    _cachedTransform = Owner().GetComponent<engine::RectTransform>();
    if (engine::RectTransform* rect = _cachedTransform.Get()) _originalSize = rect->RectSize();
    _cachedButton = Owner().GetComponent<engine::Button>();
    engine::Ref<UiItemSlot> self(this);
    if (auto* down = Owner().GetComponent<PointerDownListener>())
        down->onPointerDown.AddListener([self] { if (self) self->OnPointerDown(); });
    if (auto* exit = Owner().GetComponent<PointerExitListener>())
        exit->onPointerExit.AddListener([self] { if (self) self->OnPointerExit(); });
    if (engine::Button* button = _cachedButton.Get())
        button->OnClick().AddListener([self] { if (self) self->OnClick(); });
}

void UiItemSlot::OnDisable() {
    // The behaviour stops the long-press watch with the object; nothing else runs on the slot.
    StopAllRoutines();
}

void UiItemSlot::SetIconImage(const std::optional<engine::AtlasSprite>& sprite) {
    engine::Image* icon = _imageIcon.Get();
    if (!icon) return;
    std::optional<engine::AtlasSprite> shown = sprite;
    // If the fallback sprite is not found either, the icon gets an empty sprite name.
    if (!shown) shown = AtlasManager::Instance().GetSprite(SPRITE_ATLAS_TYPE::ItemGradeBg, "empty");
    // ResetSlotImage and ClearSlot leave the image disabled, so a new icon has to enable it again.
    if (!icon->IsActiveAndEnabled()) icon->SetEnabled(true);
    icon->SetSprite(shown ? shown->ImageName() : std::string());
}

void UiItemSlot::SetIconImage(SPRITE_ATLAS_TYPE atlas, std::string_view sprite) {
    SetIconImage(AtlasManager::Instance().GetSprite(atlas, sprite));
}

void UiItemSlot::ResetSlotImage() {
    if (engine::Image* icon = _imageIcon.Get()) icon->SetEnabled(false);
}

void UiItemSlot::SetSlotImage(int32_t grade) {
    engine::Image* frame = _imageSlot.Get();
    if (!frame) return;
    const std::optional<engine::AtlasSprite> sprite = UiUtil::GetEquipmentGradeSlot(grade == 0 ? 1 : grade);
    frame->SetSprite(sprite ? sprite->ImageName() : std::string());
}

// Counts of 0 and 1 hide the label; 2 is the first one shown.
void UiItemSlot::SetCount(int32_t count) { ShowLabel(_labelCount.Get(), count >= 2, std::to_string(count)); }

void UiItemSlot::SetEnhanceCount(int32_t level) {
    ShowLabel(_labelEhanceLevel.Get(), level != 0, "+ " + std::to_string(level));
}

void UiItemSlot::SetTradeable(int32_t value) {
    if (engine::Image* mark = _imageTradeable.Get()) mark->Owner().SetActive(value > 0);
}

void UiItemSlot::SetEnchanted(bool isEnchanted) {
    if (engine::Image* mark = _imageEnchanted.Get()) mark->Owner().SetActive(isEnchanted);
}

void UiItemSlot::SetItemName(std::string_view name) {
    if (engine::Label* label = _lbNameText.Get()) label->SetText(std::string(name));
}

void UiItemSlot::SetGradeText(int32_t grade) {
    if (engine::Label* label = _lbGradeText.Get())
        label->SetText(Extensions::ToGradeText(Extensions::ToITEM_GRADE_TYPE(grade)));
}

// Only stores the reward; the tooltip text is built from it when a long press fires, so the latest
// reward set is the one described.
void UiItemSlot::SetReward(const Reward& reward) { _cachedReward = reward; }

// Changes the tint alone: a banned slot still takes clicks and long presses.
void UiItemSlot::SetState(STATE_TYPE state) {
    if (engine::Image* icon = _imageIcon.Get())
        icon->SetColor(state == STATE_TYPE::BANNED ? kBannedTint : engine::Color::White());
}

// Empty delegates are dropped here because OnClick calls every stored one, and calling an empty
// std::function throws.
void UiItemSlot::AddClickEvent(ClickDelegate ev) {
    if (ev) _clickDelegate.push_back(std::move(ev));
}

void UiItemSlot::SetViewActive(bool isActive) { Owner().SetActive(isActive); }

void UiItemSlot::ClearSlot() {
    // A reward of type NONE keeps OnLongPress from opening a tooltip on the emptied slot.
    _cachedReward = Reward(REWARD_TYPE::NONE, 0, 0);
    if (engine::Image* icon = _imageIcon.Get()) icon->SetSprite({});
    if (engine::Image* frame = _imageSlot.Get()) frame->SetSprite({});
    if (engine::RectTransform* rect = _cachedTransform.Get()) {
        // With both anchors at the parent's centre, the size delta stands for the plain size,
        // which is what _originalSize holds.
        rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect->SetSizeDelta(_originalSize);
    }
    ResetSlotImage();
    _clickDelegate.clear();
    SetNormalState();
}

void UiItemSlot::OnPointerDown() {
    _isPressed = true;
    // The watch is started only on an object active in the hierarchy; the press itself is recorded
    // either way and can still become a click.
    if (Owner().ActiveInHierarchy()) StartRoutine(LongPressWatch());
}

engine::Routine UiItemSlot::LongPressWatch() {
    // Kept in single precision on purpose: 0.6 - 3 x 0.2 stays a hair above zero, so the press fires at the
    // fifth check, about 0.8 s after it began.
    float budget = LONG_PRESS_BUDGET;
    const float step = LONG_PRESS_STEP;
    while (_isPressed) {
        if (budget > 0) {
            budget -= step;
        } else {
            _isLongPress = true;
            // Clearing the flag ends the loop after the wait below and makes the coming click skip
            // its handlers. It happens before OnLongPress, so a long hold uses up the press even
            // when there is no reward to show.
            _isPressed = false;
            OnLongPress();
        }
        co_await CoroutineManager::Waitforseconds(step);
    }
}

void UiItemSlot::OnLongPress() {
    if (_cachedReward.RewardType == REWARD_TYPE::NONE) return;
    _isPressed = false;
    engine::RectTransform* rect = _cachedTransform.Get();
    if (!rect) return;
    UiSimpleToolTip* tooltip = UiSimpleToolTip::Instance();
    if (!tooltip) return;
    // Position and text are set before Open, so the tooltip appears with this slot's content.
    tooltip->SetPosition(rect->Position());
    tooltip->SetTooltipText(UiUtil::ToTooltipText(_cachedReward));
    tooltip->Open();
}

void UiItemSlot::OnClick() {
    // A quick tap arrives with _isPressed true and _isLongPress false and runs the handlers. After
    // a hold of one second the watch has reversed both flags, so the release only closes the
    // tooltip.
    if (_isPressed && !_isLongPress) {
        // A copy: a handler may change the slot's handlers while they run.
        const std::vector<ClickDelegate> handlers = _clickDelegate;
        for (const ClickDelegate& handler : handlers) handler();
    }
    _isPressed = false;
    _isLongPress = false;
    CloseTooltip();
}

// Clearing _isPressed also stops a running watch at its next check, and a click that follows
// without a new press runs no handlers.
void UiItemSlot::OnPointerExit() {
    // Back to idle: a long press ended by leaving the slot must not swallow the next tap.
    _isPressed = false;
    _isLongPress = false;
    CloseTooltip();
}
