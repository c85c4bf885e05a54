// UiItemSlot: the icon slot of any reward, item, equipment, costume, skill or token, with its long-press tooltip.
#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "core/pools/IReuseUiPool.h"
#include "data/tables/SharedTableEnums.h"
#include "data/values/Reward.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/routine/Routine.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {
class Button;
class Image;
class Label;
class RectTransform;
class TemplateBuildContext;
class TemplateValue;
} // namespace engine

/// A component of a slot template that also carries a Button, a PointerDownListener and a PointerExitListener on
/// the same object; its images and labels are children wired by the template ("imageIcon", "labelCount", ...).
/// An optional child the template leaves out makes its setter do nothing. Main thread only.
class UiItemSlot : public engine::UiBehaviour, public IReuseUiPool {
public:
    enum class STATE_TYPE : int32_t { NORMAL = 0, BANNED = 1 };
    /// A parameterless click handler; handlers run in the order added.
    using ClickDelegate = std::function<void()>;
    /// Seconds a press must last before the tooltip shows, and the step of the watch that measures it.
    static constexpr float LONG_PRESS_BUDGET = 0.6f;
    static constexpr float LONG_PRESS_STEP = 0.2f;

    /// A missing sprite shows the "empty" sprite of ItemGradeBg; the icon image is enabled.
    void SetIconImage(const std::optional<engine::AtlasSprite>& sprite);
    void SetIconImage(SPRITE_ATLAS_TYPE atlas, std::string_view sprite);
    /// Disables the icon image; its sprite stays.
    void ResetSlotImage();
    /// The grade frame "grade_<grade>" (grade 0 taken as 1).
    void SetSlotImage(int32_t grade);
    /// Hides the count below 2, else shows it in plain decimal.
    virtual void SetCount(int32_t count);
    /// Hides the enhance label for 0, else shows "+ <level>".
    void SetEnhanceCount(int32_t level);
    void SetTradeable(int32_t value);
    void SetEnchanted(bool isEnchanted);
    void SetItemName(std::string_view name);
    /// The coloured Korean grade name.
    void SetGradeText(int32_t grade);
    /// The reward the long-press tooltip describes.
    void SetReward(const Reward& reward);
    /// White (NORMAL) or grey (BANNED) icon.
    void SetState(STATE_TYPE state);
    void SetNormalState() { SetState(STATE_TYPE::NORMAL); }
    void SetBannedState() { SetState(STATE_TYPE::BANNED); }
    void AddClickEvent(ClickDelegate ev);
    void RemoveAllClickEvent() { _clickDelegate.clear(); }
    void SetViewActive(bool isActive);
    engine::RectTransform* GetTransform() const { return _cachedTransform.Get(); }
    /// Empties the slot: no reward, no sprites, the creation size and centred anchors, icon off, no handlers,
    /// NORMAL tint. Labels and marks keep what they showed.
    void ClearSlot() override;

    const Reward& CachedReward() const { return _cachedReward; }
    bool IsPressed() const { return _isPressed; }
    bool IsLongPress() const { return _isLongPress; }
    engine::Image* IconImage() const { return _imageIcon.Get(); }
    engine::Image* SlotImage() const { return _imageSlot.Get(); }
    engine::Label* CountLabel() const { return _labelCount.Get(); }
    engine::Label* EnhanceLabel() const { return _labelEhanceLevel.Get(); }

    /// Reads the child node names: imageSlot, imageIcon, imageTradeable, imageEnchanted, labelCount, lbNameText,
    /// lbGradeText, labelEhanceLevel.
    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

protected:
    /// Caches the transform, its size and the button, and wires the pointer events; overriders call it.
    void OnCreate() override;
    void OnDisable() override;

private:
    void OnPointerDown();
    void OnPointerExit();
    void OnClick();
    void OnLongPress();
    engine::Routine LongPressWatch();

    engine::Ref<engine::Image> _imageSlot;
    engine::Ref<engine::Image> _imageIcon;
    engine::Ref<engine::Image> _imageTradeable;
    engine::Ref<engine::Image> _imageEnchanted;
    engine::Ref<engine::Label> _labelCount;
    engine::Ref<engine::Label> _lbNameText;
    engine::Ref<engine::Label> _lbGradeText;
    engine::Ref<engine::Label> _labelEhanceLevel;
    engine::Ref<engine::Button> _cachedButton;
    engine::Vector2 _originalSize{1, 1};
    engine::Ref<engine::RectTransform> _cachedTransform;
    Reward _cachedReward;
    bool _isLongPress = false;
    bool _isPressed = false;
    std::vector<ClickDelegate> _clickDelegate;
};
