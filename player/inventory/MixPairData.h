// MixPairData: one source-and-target pair of costumes chosen for mixing.
#pragma once

#include "core/pool/PoolInstance.h"

struct NetBagData;
class CostumeInventorySlotData;

/// Pooled; the entries belong to the player data store.
class MixPairData : public ReusePoolInstance {
public:
    static constexpr int INVAILD_GRADE = 0;
    int MixTargetGrade = INVAILD_GRADE;
    const NetBagData* SourceSlot = nullptr;
    const NetBagData* TargetSlot = nullptr;

    bool IsEmpty() const { return !SourceSlot && !TargetSlot; }
    int GetBagCount() const { return (SourceSlot ? 1 : 0) + (TargetSlot ? 1 : 0); }
    bool IsEmptySource() const { return !SourceSlot; }
    /// The slot's grade is the pair's and its first entry is the pair's source or target.
    bool IsEqual(const CostumeInventorySlotData& slot) const;
    bool IsEqual(const MixPairData& other) const {
        return MixTargetGrade == other.MixTargetGrade && SourceSlot == other.SourceSlot && TargetSlot == other.TargetSlot;
    }
    bool IsComleteSlot() const { return MixTargetGrade != INVAILD_GRADE && SourceSlot && TargetSlot; }
    /// Null keeps the current entry.
    MixPairData& SetSourceSlot(const NetBagData* entry) {
        if (entry) SourceSlot = entry;
        return *this;
    }
    MixPairData& SetTargetSlot(const NetBagData* entry) {
        if (entry) TargetSlot = entry;
        return *this;
    }
    MixPairData& SetMixTargetGrade(int grade) {
        MixTargetGrade = grade;
        return *this;
    }
    void Reuse() override {
        SourceSlot = nullptr;
        TargetSlot = nullptr;
        MixTargetGrade = INVAILD_GRADE;
    }
};
