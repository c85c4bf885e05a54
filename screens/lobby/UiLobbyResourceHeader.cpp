// The resource header: one pooled slot per selected currency, newest first, and the title.
#include "screens/lobby/UiLobbyResourceHeader.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "data/tables/TableUtil.h"
#include "engine/pool/SpawnPool.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutGroup.h"
#include "player/UserManager.h"
#include "ui/widgets/UiCostSlot.h"
#include "ui/widgets/UiTemplateSpawn.h"
#include "ui/widgets/WidgetTemplate.h"

namespace {

// Turns a set of flag bits into a row of currency slots and keeps their amounts. SetResourceHeader
// empties the row, maps the set flags to (type, table id) pairs through FlagSlots and hands them
// to AddResourceSlot, which spawns a pooled slot and files it in _slotInstances under its pair.
// UpdateResource finds a slot through that map and DespawnAll empties it. Amounts are read when a
// slot is added or updated, so a later change needs an UpdateResource call.
struct FlagSlot {
    RESOURCE_COIN_FLAG Flag;
    REWARD_TYPE Type;
    int32_t TableId;
};

/// The flags in the order their slots are added; each slot goes first, so the last one shows leftmost.
constexpr std::array<FlagSlot, 9> FlagSlots{{
    {RESOURCE_COIN_FLAG::RED_GOLD, REWARD_TYPE::RED_GOLD, 0},
    {RESOURCE_COIN_FLAG::DIAMOND, REWARD_TYPE::DIAMOND, 0},
    {RESOURCE_COIN_FLAG::SKILL_POINT, REWARD_TYPE::SKILL_POINT, 0},
    {RESOURCE_COIN_FLAG::GOLD, REWARD_TYPE::GOLD, 0},
    {RESOURCE_COIN_FLAG::FRIEND_TOKEN, REWARD_TYPE::TOKEN, TableUtil::FRIEND_TOKEN_ID},
    {RESOURCE_COIN_FLAG::MILEAGE_TOKEN, REWARD_TYPE::TOKEN, TableUtil::MILEAGE_TOKEN_ID},
    {RESOURCE_COIN_FLAG::ARENA_TOKEN, REWARD_TYPE::TOKEN, TableUtil::ARENA_TOKEN_ID},
    {RESOURCE_COIN_FLAG::TICKET_COSTUME, REWARD_TYPE::ITEM, TableUtil::GACHA_TICKET_COSTUME},
    {RESOURCE_COIN_FLAG::TICKET_EQUIPMENT, REWARD_TYPE::ITEM, TableUtil::GACHA_TICKET_EQUIPMENT},
}};

} // namespace

void UiLobbyResourceHeader::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    WidgetTemplate::Link(*this, p, "layoutGroup", _layoutGroup, ctx);
    WidgetTemplate::Link(*this, p, "titleInstance", _titleInstance, ctx);
    WidgetTemplate::Link(*this, p, "textTitle", _textTitle, ctx);
}

void UiLobbyResourceHeader::SetResourceHeader(RESOURCE_COIN_FLAG flag) {
    // Without this, slots whose flags are no longer set would stay in the row.
    DespawnAll();
    const auto bits = static_cast<uint32_t>(flag);
    for (const FlagSlot& slot : FlagSlots) {
        const auto wanted = static_cast<uint32_t>(slot.Flag);
        // Every bit of the entry must be set: with bits 5, a wanted 4 matches and a wanted 2 does
        // not. An entry with value 0 would match any flag set, so the table must not hold one.
        if ((bits & wanted) == wanted) AddResourceSlot(slot.Type, slot.TableId);
    }
}

void UiLobbyResourceHeader::AddResourceSlot(REWARD_TYPE type, int32_t tableId) {
    engine::LayoutGroup* layout = _layoutGroup.Get();
    if (!layout) return;
    // The pool is made with the first slot, which is why DespawnAll has to allow for a missing
    // one.
    if (!_spawnPool) _spawnPool = Owner().AddComponent<engine::SpawnPool>();
    engine::SpawnPool& pool = *_spawnPool;
    engine::SceneObject* spawned = SpawnUiTemplate(pool, SLOT_NAME, layout->GetTransform());
    if (!spawned) return;
    auto* slot = spawned->GetComponent<UiResourceSlot>();
    if (!slot) {
        // An object without the slot component would never enter the map, so DespawnAll could not
        // return it later.
        pool.Despawn(spawned);
        return;
    }
    // Red gold followed by diamond therefore reads diamond, red gold from the left.
    spawned->SetAsFirstSibling();
    slot->SetResourceType(type, tableId);
    slot->SetAmonut(UserManager::Instance().GetRewardAmount(type, tableId));
    // A pair added twice (never by the flag table) keeps one slot: the older goes back to the pool.
    if (auto old = _slotInstances.find({type, tableId}); old != _slotInstances.end())
        if (UiResourceSlot* previous = old->second.Get()) pool.Despawn(&previous->Owner());
    _slotInstances[{type, tableId}] = slot;
}

void UiLobbyResourceHeader::UpdateResource(REWARD_TYPE type, int32_t tableId) {
    auto it = _slotInstances.find({type, tableId});
    // A currency that has no slot in the current row is ignored, so callers need not know which
    // ones are shown.
    if (it == _slotInstances.end()) return;
    if (UiResourceSlot* slot = it->second.Get()) slot->SetAmonut(UserManager::Instance().GetRewardAmount(type, tableId));
}

void UiLobbyResourceHeader::SetTitle(std::string_view text) {
    // An empty text counts as blank, since all_of is true for an empty range. The cast matters for
    // non-ASCII text, whose bytes may be negative as char, which isspace does not accept.
    const bool blank = std::all_of(text.begin(), text.end(), [](char c) {
        return std::isspace(static_cast<unsigned char>(c)) != 0;
    });
    if (engine::SceneObject* title = _titleInstance.Get()) title->SetActive(!blank);
    // The hidden label keeps its old text; the next non-blank title overwrites it.
    if (blank) return;
    if (engine::Label* label = _textTitle.Get()) label->SetText(std::string(text));
}

void UiLobbyResourceHeader::DespawnAll() {
    if (engine::SpawnPool* pool = _spawnPool.Get())
        for (auto& [key, ref] : _slotInstances)
            if (UiResourceSlot* slot = ref.Get()) pool->Despawn(&slot->Owner());
    // Left in place, the entries would let UpdateResource write to slots already in the pool and
    // the next DespawnAll return them twice.
    _slotInstances.clear();
}

std::vector<UiResourceSlot*> UiLobbyResourceHeader::SlotsInOrder() const {
    std::vector<UiResourceSlot*> slots;
    const engine::LayoutGroup* layout = _layoutGroup.Get();
    if (!layout) return slots;
    // The layout's children are walked because the map is sorted by key, not by place in the row.
    for (const auto& child : layout->Owner().Children())
        if (child->ActiveSelf())
            if (auto* slot = child->GetComponent<UiResourceSlot>()) slots.push_back(slot);
    return slots;
}

std::pair<REWARD_TYPE, int32_t> UiLobbyResourceHeader::SlotKey(const UiResourceSlot* slot) const {
    // The map is keyed by pair, so going from slot to pair takes a walk through the entries.
    for (const auto& [key, ref] : _slotInstances)
        if (ref.Get() == slot) return key;
    return {REWARD_TYPE::NONE, 0};
}
