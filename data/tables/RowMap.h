// RowMap and RowMap2: insertion-ordered key maps from one or two keys to the rows of a table.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/util/EnumNames.h"

namespace row_map_detail {
/// An open-addressed index of a key map's entries: each slot holds an entry's position plus one, 0 when free.
/// One array for the whole table, where a node map pays an allocation (and later a free) per key.
class SlotIndex {
public:
    /// Slot to start probing at for a hash: the hash's top bits after a multiplicative mix, so keys that differ only
    /// in their low bits (ids 1001, 2001, ...) still spread over the whole array.
    size_t Home(size_t hash) const {
        return static_cast<size_t>((static_cast<uint64_t>(hash) * 0x9E3779B97F4A7C15ull) >> _shift);
    }
    size_t Next(size_t slot) const { return (slot + 1) & (_slots.size() - 1); }
    uint32_t At(size_t slot) const { return _slots[slot]; }
    void Set(size_t slot, uint32_t entryPlusOne) { _slots[slot] = entryPlusOne; }
    bool Empty() const { return _slots.empty(); }
    /// True when `entries` entries would fill more than half the slots.
    bool NeedsGrowth(size_t entries) const { return entries * 2 > _slots.size(); }
    /// Empties the index, sized for `entries` entries at most half full.
    void Resize(size_t entries) {
        const size_t slots = std::bit_ceil(std::max<size_t>(entries * 2, 8));
        _slots.assign(slots, 0);
        _shift = 64 - std::countr_zero(slots);
    }

private:
    std::vector<uint32_t> _slots;
    int _shift = 64;
};

/// The entry of `entries` (pairs keyed by `.first`) holding `key`, plus one; 0 when there is none.
template <class K, class Entries>
uint32_t FindEntry(const SlotIndex& index, const Entries& entries, const K& key) {
    if (index.Empty()) return 0;
    size_t slot = index.Home(std::hash<K>{}(key));
    for (uint32_t at; (at = index.At(slot)) != 0; slot = index.Next(slot))
        if (entries[at - 1].first == key) return at;
    return 0;
}
/// Puts the last of `entries` into the index, which must hold every other entry and have room; false (nothing
/// indexed) when an earlier entry has the same key.
template <class Entries>
bool IndexLast(SlotIndex& index, const Entries& entries) {
    const auto& key = entries.back().first;
    size_t slot = index.Home(std::hash<std::remove_cvref_t<decltype(key)>>{}(key));
    for (uint32_t at; (at = index.At(slot)) != 0; slot = index.Next(slot))
        if (entries[at - 1].first == key) return false;
    index.Set(slot, static_cast<uint32_t>(entries.size()));
    return true;
}
/// Empties `index`, sizes it for `room` entries and indexes every entry (whose keys are distinct).
template <class Entries>
void Reindex(SlotIndex& index, const Entries& entries, size_t room) {
    index.Resize(room);
    for (size_t e = 0; e < entries.size(); ++e) {
        const auto& key = entries[e].first;
        size_t slot = index.Home(std::hash<std::remove_cvref_t<decltype(key)>>{}(key));
        while (index.At(slot) != 0) slot = index.Next(slot);
        index.Set(slot, static_cast<uint32_t>(e + 1));
    }
}
} // namespace row_map_detail

/// Key text for log lines and lookup errors.
template <class K>
std::string KeyText(const K& key) {
    if constexpr (std::is_same_v<K, std::string>) {
        return "\"" + key + "\"";
    } else if constexpr (NamedEnum<K>) {
        return EnumToNameOrNumber(key);
    } else {
        return std::to_string(key);
    }
}

/// Key -> row, iterated in the order rows were added. Rows are referred to by position in the table's row list,
/// so a row list that grows later (TownDetailTable::AddData) leaves the map valid.
template <class K, class Row>
class RowMap {
public:
    /// What iteration yields: `for (const auto& [key, row] : map)`.
    struct Entry {
        const K& first;
        const Row& second;
    };
    class Iterator {
    public:
        Iterator(const RowMap* map, size_t at) : _map(map), _at(at) {}
        Entry operator*() const { return {_map->_order[_at].first, (*_map->_rows)[_map->_order[_at].second]}; }
        Iterator& operator++() { return ++_at, *this; }
        bool operator!=(const Iterator& o) const { return _at != o._at; }
        bool operator==(const Iterator& o) const { return _at == o._at; }

    private:
        const RowMap* _map;
        size_t _at;
    };

    explicit RowMap(const std::vector<Row>* rows = nullptr) : _rows(rows) {}

    /// Makes room for `entries` keys at once, so a table's map is sized once rather than grown key by key.
    void Reserve(size_t entries) {
        _order.reserve(entries);
        if (_index.NeedsGrowth(entries)) row_map_detail::Reindex(_index, _order, entries);
    }
    /// Adds (key, row position); false when the key is present (the first row stays).
    bool Add(const K& key, uint32_t rowIndex) {
        if (_index.NeedsGrowth(_order.size() + 1)) row_map_detail::Reindex(_index, _order, (_order.size() + 1) * 2);
        _order.emplace_back(key, rowIndex);
        if (row_map_detail::IndexLast(_index, _order)) return true;
        _order.pop_back();
        return false;
    }
    const Row* Find(const K& key) const {
        const uint32_t at = EntryOf(key);
        return at == 0 ? nullptr : &(*_rows)[_order[at - 1].second];
    }
    bool Contains(const K& key) const { return EntryOf(key) != 0; }
    size_t size() const { return _order.size(); }
    bool empty() const { return _order.empty(); }
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, _order.size()}; }

private:
    uint32_t EntryOf(const K& key) const { return row_map_detail::FindEntry(_index, _order, key); }

    const std::vector<Row>* _rows;
    std::vector<std::pair<K, uint32_t>> _order;
    row_map_detail::SlotIndex _index;
};

/// First key -> (second key -> row); first keys in the order of their first row, each inner map in row order.
template <class K1, class K2, class Row>
class RowMap2 {
public:
    using Inner = RowMap<K2, Row>;
    explicit RowMap2(const std::vector<Row>* rows = nullptr) : _rows(rows) {}

    /// Adds the row under both keys; false when the pair is present (the first row stays).
    bool Add(const K1& key1, const K2& key2, uint32_t rowIndex) {
        if (const uint32_t at = EntryOf(key1)) return _order[at - 1].second.Add(key2, rowIndex);
        if (_index.NeedsGrowth(_order.size() + 1)) row_map_detail::Reindex(_index, _order, (_order.size() + 1) * 2);
        _order.emplace_back(key1, Inner(_rows));
        row_map_detail::IndexLast(_index, _order);
        return _order.back().second.Add(key2, rowIndex);
    }
    const Inner* Find(const K1& key1) const {
        const uint32_t at = EntryOf(key1);
        return at == 0 ? nullptr : &_order[at - 1].second;
    }
    const Row* Find(const K1& key1, const K2& key2) const {
        const Inner* inner = Find(key1);
        return inner ? inner->Find(key2) : nullptr;
    }
    bool Contains(const K1& key1) const { return EntryOf(key1) != 0; }
    size_t size() const { return _order.size(); }
    bool empty() const { return _order.empty(); }
    /// Iteration yields `std::pair<K1, Inner>` in first-key order.
    auto begin() const { return _order.begin(); }
    auto end() const { return _order.end(); }

private:
    uint32_t EntryOf(const K1& key1) const { return row_map_detail::FindEntry(_index, _order, key1); }

    const std::vector<Row>* _rows;
    std::vector<std::pair<K1, Inner>> _order;
    row_map_detail::SlotIndex _index;
};
