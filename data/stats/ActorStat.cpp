// ActorStat: modifier bookkeeping and the final-value fold.
#include "data/stats/ActorStat.h"

#include <algorithm>
#include <limits>

#include "core/pool/InstancePoolManager.h"

namespace {
// Sums work in 32-bit two's complement like the rules they implement; wrapping through unsigned keeps an
// out-of-range sum defined (and identical on every build) instead of undefined behaviour.
int32_t WrapAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
// The ratio product is formed in 64 bits, so a large value times its ratio does not overflow before the
// division; the result (identical wherever the 32-bit product fitted) is kept within 32 bits.
int32_t ApplyRatio(int32_t value, int32_t ratio) {
    const int64_t product = int64_t{value} * (int64_t{ratio} + 10000);
    return static_cast<int32_t>(std::clamp<int64_t>(product / 10000, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}
} // namespace

ActorStat::~ActorStat() {
    ReturnAll();
}

void ActorStat::ReturnAll() {
    for (StatModifier* mod : _statModifiers) InstancePoolManager::Instance().RemoveInstance(mod);
    _statModifiers.clear();
}

int32_t ActorStat::Value() {
    if (!_isDirty && _lastBaseValue == BaseValue) return _value;
    _lastBaseValue = BaseValue;
    _value = CalculateFinalValue();
    _isDirty = false;
    return _value;
}

void ActorStat::Clear() {
    ReturnAll();
    _isDirty = true;
}

StatModifier* ActorStat::AddModifier(int32_t value, STAT_MODE_TYPE type, const void* source) {
    StatModifier* mod = StatModifierFactory::CreatStatModifierInstance();
    mod->SetStatModifier(value, type, source);
    AddModifier(mod);
    return mod;
}

void ActorStat::AddModifier(StatModifier* mod) {
    if (mod == nullptr) return;
    _statModifiers.push_back(mod);
    _isDirty = true;
}

bool ActorStat::RemoveModifier(StatModifier* mod) {
    auto it = std::find(_statModifiers.begin(), _statModifiers.end(), mod);
    if (it == _statModifiers.end()) return false;
    _statModifiers.erase(it);
    InstancePoolManager::Instance().RemoveInstance(mod);
    _isDirty = true;
    return true;
}

bool ActorStat::RemoveAllModifiersFromSource(const void* source) {
    bool removed = false;
    for (size_t i = _statModifiers.size(); i-- > 0;) {
        StatModifier* mod = _statModifiers[i];
        if (mod->Source != source) continue;
        _statModifiers.erase(_statModifiers.begin() + static_cast<std::ptrdiff_t>(i));
        InstancePoolManager::Instance().RemoveInstance(mod);
        removed = true;
    }
    if (removed) _isDirty = true;
    return removed;
}

int ActorStat::CompareModifierOrder(const StatModifier* a, const StatModifier* b) const {
    if (a->Order < b->Order) return -1;
    if (a->Order > b->Order) return 1;
    return 0;
}

int32_t ActorStat::CalculateFinalValue() {
    // Insertion sort: in place, allocation-free, and stable, so modifiers of equal order (whose truncations do
    // not commute for RATIO_MULTI) always fold in the order they were added.
    for (size_t i = 1; i < _statModifiers.size(); ++i) {
        StatModifier* mod = _statModifiers[i];
        size_t j = i;
        while (j > 0 && CompareModifierOrder(_statModifiers[j - 1], mod) > 0) {
            _statModifiers[j] = _statModifiers[j - 1];
            --j;
        }
        _statModifiers[j] = mod;
    }

    int32_t value = BaseValue;
    int32_t ratioSum = 0;
    for (size_t i = 0; i < _statModifiers.size(); ++i) {
        const StatModifier* mod = _statModifiers[i];
        switch (mod->Type) {
        case STAT_MODE_TYPE::ADD: value = WrapAdd(value, mod->Value); break;
        case STAT_MODE_TYPE::RATIO_ADD: {
            ratioSum = WrapAdd(ratioSum, mod->Value);
            const bool runContinues =
                i + 1 < _statModifiers.size() && _statModifiers[i + 1]->Type == STAT_MODE_TYPE::RATIO_ADD;
            if (!runContinues) {
                value = ApplyRatio(value, ratioSum);
                ratioSum = 0;
            }
            break;
        }
        case STAT_MODE_TYPE::RATIO_MULTI: value = ApplyRatio(value, mod->Value); break;
        }
    }
    return value;
}
