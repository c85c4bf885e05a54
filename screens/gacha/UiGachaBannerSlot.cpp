// The banner slot's texts, prices, looks and actions.
#include "screens/gacha/UiGachaBannerSlot.h"

#include "core/atlas/AtlasManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/TextFormat.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "screens/gacha/UiGachaRatePopupWindow.h"
#include "ui/framework/UiNotifyTarget.h"
#include "ui/widgets/UiCostSlot.h"
#include "ui/widgets/WidgetTemplate.h"

// Presents one gacha banner and forwards its clicks to actions supplied from outside. The template
// settings link the nodes, after which OnStart attaches the click listeners, so the links must
// exist by then. The listeners look up the stored action at click time, which lets an owner
// replace or clear it without touching the buttons. Before the slot is used again, ClearSlot drops
// the actions and pictures. A node that was not linked is skipped by the setters.
void UiGachaBannerSlot::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    WidgetTemplate::Link(*this, p, "imageBanner", _imageBanner, ctx);
    WidgetTemplate::Link(*this, p, "imageDisableBanner", _imageDisableBanner, ctx);
    WidgetTemplate::Link(*this, p, "singleCostSlot", _singleCostSlot, ctx);
    WidgetTemplate::Link(*this, p, "multipleCostSlot", _multipleCostSlot, ctx);
    WidgetTemplate::LinkList(*this, p, "anchorTexts", _anchorTexts, ctx);
    WidgetTemplate::Link(*this, p, "singleTryButton", _singleTryButton, ctx);
    WidgetTemplate::Link(*this, p, "multiTryButton", _multiTryButton, ctx);
    WidgetTemplate::Link(*this, p, "buttonPercent", _buttonPercent, ctx);
    WidgetTemplate::LinkList(*this, p, "slotStateInstance", _slotStateInstance, ctx);
    WidgetTemplate::Link(*this, p, "textLimitLevel", _textLimitLevel, ctx);
}

void UiGachaBannerSlot::OnStart() {
    // Listeners stay on the buttons when the slot is cleared for reuse, so _bound is not reset
    // there. A second set would run an action twice for one click.
    if (_bound) return;
    _bound = true;
    engine::Ref<UiGachaBannerSlot> self(this);
    if (engine::Button* single = _singleTryButton.Get())
        single->OnClick().AddListener([self] { if (self) self->OnClickSingleButton(); });
    if (engine::Button* multiple = _multiTryButton.Get())
        multiple->OnClick().AddListener([self] { if (self) self->OnClickMultipleButton(); });
    if (engine::Button* rates = _buttonPercent.Get())
        rates->OnClick().AddListener([self] { if (self) self->OnClickPecerent(); });
}

void UiGachaBannerSlot::ClearEvent() {
    _singleEvent = nullptr;
    _multipleEvent = nullptr;
}

void UiGachaBannerSlot::SetSingleCost(const Cost& cost) {
    if (UiCostSlot* slot = _singleCostSlot.Get()) slot->SetCost(cost, false);
}

void UiGachaBannerSlot::SetMultipleCost(const Cost& cost) {
    if (UiCostSlot* slot = _multipleCostSlot.Get()) slot->SetCost(cost, false);
}

void UiGachaBannerSlot::ClearText() {
    for (const auto& label : _anchorTexts)
        if (engine::Label* text = label.Get()) text->SetText("");
}

// The number of labels comes from the template, so an index past the linked ones gives null.
engine::Label* UiGachaBannerSlot::AnchorText(size_t index) const {
    return index < _anchorTexts.size() ? _anchorTexts[index].Get() : nullptr;
}

void UiGachaBannerSlot::SetBannerText(GACHA_BANNER_ANCHOR anchor, std::string_view text) {
    const auto position = static_cast<int32_t>(anchor);
    // Anchors count from 1 and labels from 0: anchor 1 writes label 0 and anchor 9 writes label 8.
    // Zero and negative values stop here.
    if (position <= 0) return;
    if (engine::Label* label = AnchorText(static_cast<size_t>(position - 1))) label->SetText(std::string(text));
}

void UiGachaBannerSlot::SetImageBanner(SPRITE_ATLAS_TYPE atlas, std::string_view name) {
    const std::optional<engine::AtlasSprite> sprite = AtlasManager::Instance().GetSprite(atlas, name);
    // An unknown sprite gives an empty name, which still replaces the earlier picture on both
    // images of a reused slot.
    const std::string image = sprite ? sprite->ImageName() : std::string();
    for (engine::Image* banner : {_imageBanner.Get(), _imageDisableBanner.Get()})
        if (banner) banner->SetSprite(image);
}

void UiGachaBannerSlot::SetLimitLevel(int32_t level) {
    if (engine::Label* label = _textLimitLevel.Get()) label->SetText(engine::Format(LIMIT_LEVEL_FORMAT, level));
}

// The position in the list is the state's number. With the two objects of the template, MAX
// matches neither and switches both off.
void UiGachaBannerSlot::SetState(SLOT_STATE state) {
    for (size_t i = 0; i < _slotStateInstance.size(); ++i)
        if (engine::SceneObject* object = _slotStateInstance[i].Get())
            object->SetActive(static_cast<int32_t>(i) == static_cast<int32_t>(state));
}

// The state is not stored but read back from the scene: the first active object decides, so a
// change made to the objects directly shows here too.
UiGachaBannerSlot::SLOT_STATE UiGachaBannerSlot::CurrentState() const {
    for (size_t i = 0; i < _slotStateInstance.size(); ++i)
        if (engine::SceneObject* object = _slotStateInstance[i].Get(); object && object->ActiveSelf())
            return static_cast<SLOT_STATE>(i);
    return SLOT_STATE::MAX;
}

// Without an action the click does nothing, as after ClearEvent.
void UiGachaBannerSlot::OnClickSingleButton() {
    if (_singleEvent) _singleEvent();
}

void UiGachaBannerSlot::OnClickMultipleButton() {
    if (_multipleEvent) _multipleEvent();
}

void UiGachaBannerSlot::OnClickPecerent() {
    UiGachaRatePopupWindow* popup = UiGachaRatePopupWindow::Instance();
    if (!popup) return;
    // The lines are added before Open, which then puts the finished list at its top.
    popup->SetRewardGroup(_rewardGroupIndex);
    popup->Open();
}

// Texts, prices, the reward group and the normal or locked look are left as they were, so whoever
// takes the slot next has to set them.
void UiGachaBannerSlot::ClearSlot() {
    ClearEvent();
    if (engine::Button* multiple = _multiTryButton.Get())
        if (auto* mark = multiple->Owner().GetComponent<UiNotifyTarget>()) {
            // The component goes at the end of the frame; a mark without a type already counts as gone.
            mark->NotificationType = UI_NOTIFICATION_TYPE::NONE;
            engine::Destroy(mark);
        }
    for (engine::Image* banner : {_imageBanner.Get(), _imageDisableBanner.Get()})
        if (banner) banner->SetSprite("");
}
