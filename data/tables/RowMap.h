// RowMap and RowMap2: insertion-ordered key maps from one or two keys to the rows of a table.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "data/enums/EnumNames.h"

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

    /// Adds (key, row position); false when the key is present (the first row stays).
    bool Add(const K& key, uint32_t rowIndex) {
        if (!_pos.try_emplace(key, static_cast<uint32_t>(_order.size())).second) return false;
        _order.emplace_back(key, rowIndex);
        return true;
    }
    const Row* Find(const K& key) const {
        auto it = _pos.find(key);
        return it == _pos.end() ? nullptr : &(*_rows)[_order[it->second].second];
    }
    bool Contains(const K& key) const { return _pos.count(key) != 0; }
    size_t size() const { return _order.size(); }
    bool empty() const { return _order.empty(); }
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, _order.size()}; }

private:
    const std::vector<Row>* _rows;
    std::vector<std::pair<K, uint32_t>> _order;
    std::unordered_map<K, uint32_t> _pos;
};

/// First key -> (second key -> row); first keys in the order of their first row, each inner map in row order.
template <class K1, class K2, class Row>
class RowMap2 {
public:
    using Inner = RowMap<K2, Row>;
    explicit RowMap2(const std::vector<Row>* rows = nullptr) : _rows(rows) {}

    /// Adds the row under both keys; false when the pair is present (the first row stays).
    bool Add(const K1& key1, const K2& key2, uint32_t rowIndex) {
        auto [it, fresh] = _pos.try_emplace(key1, static_cast<uint32_t>(_order.size()));
        if (fresh) _order.emplace_back(key1, Inner(_rows));
        return _order[it->second].second.Add(key2, rowIndex);
    }
    const Inner* Find(const K1& key1) const {
        auto it = _pos.find(key1);
        return it == _pos.end() ? nullptr : &_order[it->second].second;
    }
    const Row* Find(const K1& key1, const K2& key2) const {
        const Inner* inner = Find(key1);
        return inner ? inner->Find(key2) : nullptr;
    }
    bool Contains(const K1& key1) const { return _pos.count(key1) != 0; }
    size_t size() const { return _order.size(); }
    bool empty() const { return _order.empty(); }
    /// Iteration yields `std::pair<K1, Inner>` in first-key order.
    auto begin() const { return _order.begin(); }
    auto end() const { return _order.end(); }

private:
    const std::vector<Row>* _rows;
    std::vector<std::pair<K1, Inner>> _order;
    std::unordered_map<K1, uint32_t> _pos;
};
