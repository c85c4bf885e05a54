// UiGachaBannerSlot: one banner of a gacha banner window: its picture, anchored texts, two draw buttons with
// their prices, a normal and a locked look, and the rates button.
#pragma once

#include <array>
#include <functional>
#include <string_view>
#include <vector>

#include "core/pools/IReuseUiPool.h"
#include "data/tables/SharedTableEnums.h"
#include "data/tables/TableEnums.h"
#include "data/values/Cost.h"
#include "engine/base/Object.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {
class Button;
class Image;
class Label;
class SceneObject;
class TemplateBuildContext;
class TemplateValue;
} // namespace engine
class UiCostSlot;

/// Spawned from the UI pool by its template name; the banner window decides what the buttons do, the slot only
/// keeps and runs the actions.
class UiGachaBannerSlot : public engine::UiBehaviour, public IReuseUiPool {
public:
    static constexpr std::string_view TEMPLATE_NAME = "UiGachaBannerSlot";
    static constexpr std::string_view LIMIT_LEVEL_FORMAT = "{0} 레벨 이후 부터 사용 가능";
    static constexpr size_t ANCHOR_TEXT_COUNT = 9;
    enum class SLOT_STATE : int32_t { NORMAL = 0, DISABLE = 1, MAX = 2 };

    void SetSingleEvent(std::function<void()> action) { _singleEvent = std::move(action); }
    void SetMultipleEvent(std::function<void()> action) { _multipleEvent = std::move(action); }
    /// Both actions none.
    void ClearEvent();
    void SetSingleCost(const Cost& cost);
    void SetMultipleCost(const Cost& cost);
    /// Empties all nine anchored labels.
    void ClearText();
    /// Puts `text` on the label of `anchor` (label N - 1 for anchor N); nothing for NONE.
    void SetBannerText(GACHA_BANNER_ANCHOR anchor, std::string_view text);
    void SetBannerSubText(GACHA_BANNER_ANCHOR anchor, std::string_view text) { SetBannerText(anchor, text); }
    /// Both banner images (normal and locked look) get the sprite.
    void SetImageBanner(SPRITE_ATLAS_TYPE atlas, std::string_view name);
    /// The lock text with the level.
    void SetLimitLevel(int32_t level);
    /// State object i is active exactly when i is the state.
    void SetState(SLOT_STATE state);
    void SetNoramlState() { SetState(SLOT_STATE::NORMAL); }
    void SetDisableState() { SetState(SLOT_STATE::DISABLE); }
    void SetGachaRewardGroup(int32_t group) { _rewardGroupIndex = group; }
    int32_t RewardGroupIndex() const { return _rewardGroupIndex; }
    /// Run the button's action when there is one.
    void OnClickSingleButton();
    void OnClickMultipleButton();
    /// Fills the rates popup with this banner's rate group and opens it.
    void OnClickPecerent();
    /// Pool hook: no actions, no tutorial mark on the multiple-draw button, no banner sprites.
    void ClearSlot() override;

    engine::Button* SingleTryButton() const { return _singleTryButton.Get(); }
    engine::Button* MultiTryButton() const { return _multiTryButton.Get(); }
    bool HasSingleEvent() const { return static_cast<bool>(_singleEvent); }
    bool HasMultipleEvent() const { return static_cast<bool>(_multipleEvent); }
    UiCostSlot* SingleCostSlot() const { return _singleCostSlot.Get(); }
    UiCostSlot* MultipleCostSlot() const { return _multipleCostSlot.Get(); }
    /// The label of position `index` (0..8), or null.
    engine::Label* AnchorText(size_t index) const;
    engine::Label* LimitLevelText() const { return _textLimitLevel.Get(); }
    engine::Image* BannerImage() const { return _imageBanner.Get(); }
    /// The state whose object is active; MAX when none is.
    SLOT_STATE CurrentState() const;

    /// Reads the node names "imageBanner", "imageDisableBanner", "singleCostSlot", "multipleCostSlot",
    /// "anchorTexts" (nine), "singleTryButton", "multiTryButton", "slotStateInstance" (two), "textLimitLevel" and
    /// "buttonPercent".
    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

protected:
    void OnStart() override;

private:
    engine::Ref<engine::Image> _imageBanner;
    engine::Ref<engine::Image> _imageDisableBanner;
    engine::Ref<UiCostSlot> _singleCostSlot;
    engine::Ref<UiCostSlot> _multipleCostSlot;
    std::vector<engine::Ref<engine::Label>> _anchorTexts;
    engine::Ref<engine::Button> _singleTryButton;
    engine::Ref<engine::Button> _multiTryButton;
    engine::Ref<engine::Button> _buttonPercent;
    std::vector<engine::Ref<engine::SceneObject>> _slotStateInstance;
    engine::Ref<engine::Label> _textLimitLevel;
    std::function<void()> _singleEvent;
    std::function<void()> _multipleEvent;
    int32_t _rewardGroupIndex = 0;
    bool _bound = false;
};
