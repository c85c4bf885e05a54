// The widgets both collections show: the progress bar, the set bonus row, and the compact panel of one costume
// collection group that the costume detail popup lists.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/pools/IReuseUiPool.h"
#include "data/values/Stat.h"
#include "engine/base/Object.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {
class Label;
class SceneObject;
class Slider;
class TemplateBuildContext;
class TemplateValue;
class Toggle;
class Transform;
} // namespace engine
class UiItemSlot;

/// A bar and its label ("_progress", "_lbPrgressCount").
class UiCollectionProgressSlot : public engine::UiBehaviour {
public:
    /// The bar at current / maxCount and the label `format` with {0} the percentage rounded up, {1} current,
    /// {2} maxCount; a zero maximum shows an empty bar and 0 %.
    void SetProgress(int32_t current, int32_t maxCount, std::string_view format);
    /// The percentage SetProgress shows.
    static int32_t Percent(int32_t current, int32_t maxCount);

    std::string Text() const;
    float Value() const;
    /// Reads "_progress" and "_lbPrgressCount".
    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

private:
    engine::Ref<engine::Slider> _progress;
    engine::Ref<engine::Label> _lbPrgressCount;
};

/// One set bonus (template "UiCollectionSetSlot"): its stats, its piece count and whether it is active.
class UiCollectionSetSlot : public engine::UiBehaviour, public IReuseUiPool {
public:
    static constexpr std::string_view TEMPLATE_NAME = "UiCollectionSetSlot";
    enum class SLOT_STATE : int32_t { NONE = 0, COMPLETE = 1, MAX = 2 };

    /// "{0} +{1} " per stat, in order; nothing for no stats.
    void SetStat(const std::vector<Stat>& stat);
    /// "{0} 피스".
    void SetSetIndex(int32_t index);
    void SetComleteState();
    void SetNoneState();
    void SetState(SLOT_STATE state);

    SLOT_STATE State() const { return _state; }
    std::string StatText() const;
    std::string SetOrderText() const;
    bool IsToggleOn() const;

    /// Back to the inactive look with empty labels.
    void ClearSlot() override;
    /// Reads "_slotStateInstances" (NONE, COMPLETE), "_lbStat", "_lbSetOrderText" and "_toggleComplete".
    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

private:
    std::vector<engine::Ref<engine::SceneObject>> _slotStateInstances;
    engine::Ref<engine::Label> _lbStat;
    engine::Ref<engine::Label> _lbSetOrderText;
    engine::Ref<engine::Toggle> _toggleComplete;
    SLOT_STATE _state = SLOT_STATE::NONE;
};

/// One costume collection group as a panel (template "UiCollectionCostumeSingleSlot"): its title with counts,
/// its costumes (collected ones first) and its set bonuses. The slots it spawns are its own until Clear.
class UiCollectionCostumeSingleSlot : public engine::UiBehaviour, public IReuseUiPool {
public:
    static constexpr std::string_view TEMPLATE_NAME = "UiCollectionCostumeSingleSlot";
    static constexpr std::string_view TITLE_FORMAT = "{0} ( {1} / {2} )";
    static constexpr std::string_view COSTUME_SLOT_NAME = "UiItemSlot";
    static constexpr std::string_view STATUS_SLOT_NAME = "UiCollectionSetSlot";

    /// A costume slot: a collected costume first and lit, a missing one last and greyed.
    void AddCostumeItem(int32_t costumeId, bool isOwn);
    /// A set bonus row, last.
    void AddStatSlot(int32_t setCount, const std::vector<Stat>& stats, bool isActive);
    /// "{0} ( {1} / {2} )" with the name, the collected count and the member count.
    void SetCollectionTitile(std::string_view name, int32_t max, int32_t current);
    /// Gives every spawned slot back to the pool.
    void Clear();

    std::string TitleText() const;
    /// The costume slots and the set bonus rows, in the order shown.
    std::vector<UiItemSlot*> CostumeSlots() const;
    std::vector<UiCollectionSetSlot*> SetSlots() const;

    void ClearSlot() override { Clear(); }
    /// Reads "_layoutCostumeGroup", "_layoutSetGroup" and "_lbTitle".
    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

private:
    engine::Ref<engine::SceneObject> _layoutCostumeGroup;
    engine::Ref<engine::SceneObject> _layoutSetGroup;
    engine::Ref<engine::Label> _lbTitle;
    std::vector<engine::Ref<UiItemSlot>> _costumeItemList;
    std::vector<engine::Ref<UiCollectionSetSlot>> _setStatsSlotList;
};

namespace UiUtil {
/// The text of stats as the collection widgets show them: `format` ({0} the name, {1} the amount as text) per stat,
/// concatenated; "" for none.
std::string CollectionStatText(const std::vector<Stat>& stats, std::string_view format);
} // namespace UiUtil
