// RecordFactory: pooled kind objects by RECORD_TYPE.
#pragma once

#include <typeinfo>

#include "player/record/IRecord.h"

class RecordFactory {
public:
    /// An object of the kind's class from the pool (its fields as an earlier record left them); null for NONE
    /// and for numbers outside 1..39.
    static IRecord* CreateRecord(RECORD_TYPE type);
    /// The same, as the expected class; null stays null, an object of another class throws std::bad_cast
    /// (after going back to the pool).
    template <class T> static T* CreateRecord(RECORD_TYPE type) {
        IRecord* record = CreateRecord(type);
        if (record == nullptr) return nullptr;
        if (T* typed = dynamic_cast<T*>(record)) return typed;
        Release(record);
        throw std::bad_cast();
    }
    /// Gives a kind object back to the pool; null is ignored.
    static void Release(IRecord* record);
};
