// StatModifier setters and the pooled factory.
#include "data/stats/StatModifier.h"

#include "core/pool/InstancePoolManager.h"

// Routes Clear and the shorter setters through the four-argument setter, so no field keeps a value
// from an earlier use. The factory only fetches a pooled instance, so a setter must run before the
// modifier is used.
void StatModifier::Clear() {
    SetStatModifier(0, STAT_MODE_TYPE::ADD, 0, nullptr);
}

void StatModifier::SetStatModifier(int32_t value, STAT_MODE_TYPE type, int32_t order, const void* source) {
    Value = value;
    Type = type;
    Order = order;
    Source = source;
}

void StatModifier::SetStatModifier(int32_t value, STAT_MODE_TYPE type) {
    // The type's number becomes the order: ADD gives 100, RATIO_ADD 200.
    SetStatModifier(value, type, static_cast<int32_t>(type), nullptr);
}

void StatModifier::SetStatModifier(int32_t value, STAT_MODE_TYPE type, int32_t order) {
    SetStatModifier(value, type, order, nullptr);
}

void StatModifier::SetStatModifier(int32_t value, STAT_MODE_TYPE type, const void* source) {
    SetStatModifier(value, type, static_cast<int32_t>(type), source);
}

StatModifier* StatModifierFactory::CreatStatModifierInstance() {
    return InstancePoolManager::Instance().AddInstance<StatModifier>();
}
