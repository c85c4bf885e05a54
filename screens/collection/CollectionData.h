// The records in which both collections describe their rows (one member, a costume or a card, and one set bonus),
// the row they share, and the list helpers of the collection screens.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "data/values/Stat.h"
#include "engine/base/Object.h"
#include "engine/pool/Fwd.h"
#include "engine/pool/SpawnTemplate.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RecyclingScrollList.h"
#include "ui/widgets/BaseCellController.h"
#include "ui/widgets/UiBaseExpandCellData.h"

/// What a collection member is.
enum class COLLECTION_SLOT_TYPE : int32_t { COSTUME = 0, MONSTERCARD = 1, JOB = 2, MAX = 3 };

/// One member of a collection row.
struct CollectionGroupData {
    /// The costume id, or the card's item id.
    int32_t AttrId = 0;
    /// Cards: the registered card's level, 0 when it is not registered; costumes: 0.
    int32_t Grade = 0;
    COLLECTION_SLOT_TYPE SlotType = COLLECTION_SLOT_TYPE::COSTUME;
    /// The costume is collected, or the card is registered.
    bool IsOwn = false;
};

/// One set bonus of a collection row.
struct CollectionSetData {
    /// The bonus's position in the row's bonus list, from 0.
    int32_t SetIdx = 0;
    /// Owned members from which the bonus is active.
    int32_t TriggerCount = 0;
    /// The bonus shown (empty: no stats).
    std::vector<Stat> StatList;
    /// Cards: the bonus of the next set level (empty at the last level, and for costumes).
    std::vector<Stat> NextStatList;
    bool IsApply = false;
};

/// A collection row: a group's members and bonuses as they were when the list was built.
class UiCollectionRowData : public UiBaseExpandCellData {
public:
    /// The costume group, or the card set's idx.
    int32_t GroupKey = 0;
    std::vector<::CollectionGroupData> CollectionGroupData;
    std::vector<::CollectionSetData> CollectionSetData;
    bool IsComplete = false;
    /// Owned members of the group.
    int32_t OwnCount = 0;

    /// Complete: both lists were set, there is at least one bonus, and every bonus is active.
    void CalculateCompelteCount() {
        if (!_hasGroupData || !_hasSetData || CollectionSetData.empty()) return;
        IsComplete = std::all_of(CollectionSetData.begin(), CollectionSetData.end(),
                                 [](const ::CollectionSetData& s) { return s.IsApply; });
    }
    /// Collapses the row and resets every field.
    void ClearData() override {
        UiBaseExpandCellData::ClearData();
        GroupKey = 0;
        CollectionGroupData.clear();
        CollectionSetData.clear();
        IsComplete = false;
        OwnCount = 0;
        _hasGroupData = _hasSetData = false;
    }

protected:
    bool _hasGroupData = false;
    bool _hasSetData = false;
};

namespace CollectionList {

/// Prepares the list of `controller` the first time it is used, whichever comes first: its start or a fill.
inline void EnsureInitialized(BaseCellController& controller) {
    if (engine::RecyclingScrollList* list = controller.ScrollRectEx(); !list || !list->Initialized()) controller.Initialized();
}

/// Every entry of `controller` back to the pool, and its list reloaded empty.
inline void ClearList(BaseCellController& controller) {
    controller.ClearDataInstance();
    if (engine::RecyclingScrollList* list = controller.ScrollRectEx(); list && list->Initialized()) list->ReloadData();
}

/// The width a row gets in a vertical list: the list's width less its side paddings.
float ContentWidth(const engine::RecyclingScrollList& list);

/// The views of `list` on screen that are a V, in list order.
template <class V>
std::vector<V*> ViewsInOrder(const engine::RecyclingScrollList* list) {
    std::vector<V*> views;
    if (!list) return views;
    for (engine::RecyclingCellView* view : list->ActiveCellViews())
        if (auto* typed = dynamic_cast<V*>(view)) views.push_back(typed);
    std::sort(views.begin(), views.end(), [](const V* a, const V* b) { return a->dataIndex < b->dataIndex; });
    return views;
}

/// A row template of a list: what the list spawns its views from, and a hidden copy under the list that measures
/// rows with the template's sizes.
template <class V>
struct MeasuredTemplate {
    engine::SpawnTemplatePtr spawn;
    engine::Ref<V> measure;
};

/// Loads `name` into `slot` on first use; the measuring copy, or null without the template.
engine::SceneObject* LoadRowTemplate(std::string_view name, engine::SceneObject& list, engine::SpawnTemplatePtr& spawn);

template <class V>
V* Load(MeasuredTemplate<V>& slot, std::string_view name, engine::SceneObject& list) {
    if (slot.spawn && slot.measure) return slot.measure.Get();
    if (engine::SceneObject* copy = LoadRowTemplate(name, list, slot.spawn)) slot.measure = copy->template GetComponent<V>();
    return slot.measure.Get();
}

} // namespace CollectionList
