// ActorStats: table loading, copying, and the primary-to-derived stat rules.
#include "data/stats/ActorStats.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "core/pool/InstancePoolManager.h"
#include "data/tables/ActorTables.h"
#include "engine/base/Log.h"

namespace {
// Stat ids also arrive from server texts; a bad one is reported and the change skipped, never indexed.
bool CheckType(STAT_TYPE type, const char* operation) {
    if (ActorStats::IsValidStatType(type)) return true;
    // The type is printed as a number because an out-of-range value has no enumerator name to
    // show.
    engine::Log::Error(std::string("ActorStats.") + operation + ": stat type " +
                       std::to_string(static_cast<int32_t>(type)) + " is out of range; skipped");
    return false;
}

// A primary stat's points times the derived stat's rate, formed in 64 bits and kept within 32 bits.
int32_t Derived(int32_t value, int32_t perPoint) {
    // The first factor is widened before multiplying, so the product cannot overflow. 30,000,000
    // points at 100 each make 3,000,000,000, which is cut to 2,147,483,647 instead of wrapping to
    // a negative number.
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{value} * perPoint, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}
} // namespace

// Expects a type that CheckType has passed. A negative value becomes a huge index in the cast, and
// at() then throws instead of reading outside the container.
ActorStat& ActorStats::FindStat(STAT_TYPE type) {
    return Stats.at(static_cast<size_t>(type));
}

const ActorStat& ActorStats::FindStat(STAT_TYPE type) const {
    return Stats.at(static_cast<size_t>(type));
}

// Replaces the base only and keeps the modifiers. The stat's cache compares base values, so the
// next Value() recomputes, but the modify callbacks do not run.
void ActorStats::SetStat(STAT_TYPE type, int32_t value) {
    if (!CheckType(type, "SetStat")) return;
    FindStat(type).BaseValue = value;
}

void ActorStats::CopyFrom(const ActorStats& other) {
    MainStatType = other.MainStatType;
    for (size_t i = 0; i < StatCount; ++i) {
        const auto type = static_cast<STAT_TYPE>(i);
        // Copied modifiers are appended to those this stat already holds. Callbacks are neither
        // copied nor run.
        SetStat(type, other.FindStat(type));
    }
}

void ActorStats::SetStat(STAT_TYPE type, const ActorStat& stat) {
    if (!CheckType(type, "SetStat")) return;
    ActorStat& target = FindStat(type);
    target.BaseValue = stat.BaseValue;
    // Copying a stat into itself would grow the list while walking it; take the size first.
    const auto& mods = stat.StatModifiers();
    const size_t count = mods.size();
    for (size_t i = 0; i < count; ++i) {
        const StatModifier* mod = stat.StatModifiers()[i];
        // Each stat returns its own modifiers to the pool, so the copy needs a separate instance;
        // a shared one would be returned twice.
        StatModifier* copy = StatModifierFactory::CreatStatModifierInstance();
        // The copy is tagged with the address of the source stat, not with the original source.
        // The whole batch can therefore be removed with that address, while removing the original
        // source leaves it in place.
        copy->SetStatModifier(mod->Value, mod->Type, &stat);
        target.AddModifier(copy);
    }
}

void ActorStats::ApplyTableData(const ActorStatusTable_ActorStatusData& row, int32_t level) {
    const StatParam* columns[] = {&row.stat_0,  &row.stat_1,  &row.stat_2,  &row.stat_3,  &row.stat_4,
                                  &row.stat_5,  &row.stat_6,  &row.stat_7,  &row.stat_8,  &row.stat_9,
                                  &row.stat_10, &row.stat_11, &row.stat_12, &row.stat_13, &row.stat_14,
                                  &row.stat_15, &row.stat_16, &row.stat_17, &row.stat_18, &row.stat_19,
                                  &row.stat_20, &row.stat_21, &row.stat_22, &row.stat_23, &row.stat_24};
    // The column's own StatType chooses the target, not its position in the row. If two columns
    // name the same stat, the later one wins, and a column with an invalid type is logged and
    // skipped.
    for (const StatParam* column : columns) SetStat(column->StatType, column->LevelToValue(level));
}

// Raises the stat itself, then the stats derived from it under the same source, and runs the
// callbacks last so that listeners see both changes.
void ActorStats::AddStat(STAT_TYPE type, int32_t value, STAT_MODE_TYPE mode, const void* source) {
    if (!CheckType(type, "AddStat")) return;
    FindStat(type).AddModifier(value, mode, source);
    switch (type) {
    case STAT_TYPE::STR:
    case STAT_TYPE::DEX:
    case STAT_TYPE::INT: {
        // Ratios count in ten-thousandths. 20 points of the main stat add 2000, or 20% ATK, and 20
        // points of another add 200, or 2%. MainStatType is read now, so changing it later does
        // not alter modifiers already added.
        const int32_t perPoint = MainStatType == type ? 100 : 10;
        FindStat(STAT_TYPE::ATK).AddModifier(Derived(value, perPoint), STAT_MODE_TYPE::RATIO_ADD, source);
        break;
    }
    // HP follows the caller's mode, so 10 CON in ADD mode gives 500 HP_MAX.
    case STAT_TYPE::CON: FindStat(STAT_TYPE::HP_MAX).AddModifier(Derived(value, 50), mode, source); break;
    case STAT_TYPE::WIS: FindStat(STAT_TYPE::MP_MAX).AddModifier(Derived(value, 50), mode, source); break;
    case STAT_TYPE::AGI:
        FindStat(STAT_TYPE::CRI_RATE).AddModifier(Derived(value, 10), STAT_MODE_TYPE::ADD, source);
        FindStat(STAT_TYPE::EVADE_RATE).AddModifier(Derived(value, 10), STAT_MODE_TYPE::ADD, source);
        break;
    default: break;
    }
    RunOnModify();
}

// Undoes by source and not by amount, so everything the source gave to the stat goes at once. The
// callbacks run even when nothing was found.
void ActorStats::RemoveStat(STAT_TYPE type, const void* source) {
    if (!CheckType(type, "RemoveStat")) return;
    FindStat(type).RemoveAllModifiersFromSource(source);
    switch (type) {
    case STAT_TYPE::CON: FindStat(STAT_TYPE::HP_MAX).RemoveAllModifiersFromSource(source); break;
    case STAT_TYPE::WIS: FindStat(STAT_TYPE::MP_MAX).RemoveAllModifiersFromSource(source); break;
    case STAT_TYPE::STR:
    case STAT_TYPE::DEX:
    case STAT_TYPE::INT: FindStat(STAT_TYPE::ATK).RemoveAllModifiersFromSource(source); break;
    case STAT_TYPE::AGI:
        FindStat(STAT_TYPE::CRI_RATE).RemoveAllModifiersFromSource(source);
        FindStat(STAT_TYPE::EVADE_RATE).RemoveAllModifiersFromSource(source);
        FindStat(STAT_TYPE::ATK).RemoveAllModifiersFromSource(source);
        break;
    default: break;
    }
    RunOnModify();
}

// Needs no derived-stat rules, because derived modifiers carry the same source and the loop visits
// every stat. Listeners hear of it once, after the last removal.
void ActorStats::RemoveStats(const void* source) {
    for (ActorStat& stat : Stats) stat.RemoveAllModifiersFromSource(source);
    RunOnModify();
}

void ActorStats::AddStat(STAT_TYPE type, StatModifier* mod) {
    if (!CheckType(type, "AddStat")) {
        // The sheet was to own the modifier; give it back rather than lose it.
        InstancePoolManager::Instance().RemoveInstance(mod);
        return;
    }
    // Only this stat changes; unlike the overload taking a value, this one adds nothing to derived
    // stats.
    FindStat(type).AddModifier(mod);
    RunOnModify();
}

void ActorStats::RemoveStat(STAT_TYPE type, StatModifier* mod) {
    if (!CheckType(type, "RemoveStat")) return;
    // Matches the object itself. If found, it goes back to the pool, so the caller must not use
    // the pointer afterwards.
    FindStat(type).RemoveModifier(mod);
    RunOnModify();
}

void ActorStats::SetOnModifyDelegate(OnModify callback) {
    // Empty callbacks are dropped here so that RunOnModify can call each entry without testing it.
    if (callback) _onModify.push_back(std::move(callback));
}

// Base values survive, but listeners are dropped without being called and must register again.
void ActorStats::Clear() {
    for (ActorStat& stat : Stats) stat.Clear();
    _onModify.clear();
    MainStatType = STAT_TYPE::NONE;
}

void ActorStats::RunOnModify() {
    // A callback may add another; walk by index over the callbacks present when the change happened.
    const size_t count = _onModify.size();
    // The second bound covers a callback that shortens the list, for example by calling Clear.
    for (size_t i = 0; i < count && i < _onModify.size(); ++i) _onModify[i]();
}
