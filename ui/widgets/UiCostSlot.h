// UiCostSlot, UiResourceSlot and UiNotificationSlot: a price with its currency, one header amount, a timed line.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "data/enums/RewardType.h"
#include "data/values/Cost.h"
#include "engine/base/Object.h"
#include "engine/routine/Routine.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {
class Image;
class Label;
class TemplateBuildContext;
class TemplateValue;
} // namespace engine

/// A price label with its currency icon ("lableCostText", "imageCost"); red when the player cannot pay, "무료"
/// without a price. Its state and default currency come from the template ("currentSlotType", "defaultRewardType").
class UiCostSlot : public engine::UiBehaviour {
public:
    enum class SLOT_STATE : int32_t { DISABLE = 0, TEXT = 1, MAX = 2 };
    static constexpr std::string_view TEXT_FORMAT = "{0} ({1})";

    /// Shows the price; with `isDisplay` followed by the holding in parentheses.
    void SetCost(const Cost& cost, bool isDisplay);
    /// How much the player holds of what `cost` is paid with (0 for kinds nobody holds). The same amount decides
    /// whether the price shows as affordable.
    static int64_t GetAmount(const Cost& cost);
    /// TEXT: the default currency with "----"; DISABLE: shows or hides the slot; MAX: nothing.
    void SetDisplay(bool isDisplay);
    /// Slot j shows cost j with the holding; the first slot past the last cost is hidden and the slots after it
    /// are left as they are.
    static void FillCostSlots(const std::vector<engine::Ref<UiCostSlot>>& slots, const std::vector<Cost>& costs);

    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

private:
    engine::Ref<engine::Label> _lableCostText;
    engine::Ref<engine::Image> _imageCost;
    SLOT_STATE _currentSlotType = SLOT_STATE::DISABLE;
    REWARD_TYPE _defaultRewardType = REWARD_TYPE::NONE;
};

/// One currency amount of the resource header ("lbAmount", "imageResource").
class UiResourceSlot : public engine::UiBehaviour {
public:
    void SetResourceType(REWARD_TYPE type, int32_t tableId);
    /// Grouped thousands; 0 shows "0".
    void SetAmonut(int64_t amount);

    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

private:
    engine::Ref<engine::Label> _lbAmount;
    engine::Ref<engine::Image> _imageResource;
};

/// A text line ("lbText") that calls back 1 s after it was set; hidden once when created.
class UiNotificationSlot : public engine::UiBehaviour {
public:
    /// Stores the callback, sets the text and restarts the 1-s wait (when active); does not show the slot.
    void SetInfo(std::string_view info, std::function<void()> action);
    void SetDisplay(bool display);

    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

protected:
    void OnCreate() override;

private:
    engine::Routine CallBackLater();
    engine::Ref<engine::Label> _lbText;
    std::function<void()> _endCallback;
};
