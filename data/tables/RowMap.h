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
        Iterator(const RowMap* map, size_t at) : map_(map), at_(at) {}
        Entry operator*() const { return {map_->order_[at_].first, (*map_->rows_)[map_->order_[at_].second]}; }
        Iterator& operator++() { return ++at_, *this; }
        bool operator!=(const Iterator& o) const { return at_ != o.at_; }
        bool operator==(const Iterator& o) const { return at_ == o.at_; }

    private:
        const RowMap* map_;
        size_t at_;
    };

    explicit RowMap(const std::vector<Row>* rows = nullptr) : rows_(rows) {}

    /// Adds (key, row position); false when the key is present (the first row stays).
    bool Add(const K& key, uint32_t rowIndex) {
        if (!pos_.try_emplace(key, static_cast<uint32_t>(order_.size())).second) return false;
        order_.emplace_back(key, rowIndex);
        return true;
    }
    const Row* Find(const K& key) const {
        auto it = pos_.find(key);
        return it == pos_.end() ? nullptr : &(*rows_)[order_[it->second].second];
    }
    bool Contains(const K& key) const { return pos_.count(key) != 0; }
    size_t size() const { return order_.size(); }
    bool empty() const { return order_.empty(); }
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, order_.size()}; }

private:
    const std::vector<Row>* rows_;
    std::vector<std::pair<K, uint32_t>> order_;
    std::unordered_map<K, uint32_t> pos_;
};

/// First key -> (second key -> row); first keys in the order of their first row, each inner map in row order.
template <class K1, class K2, class Row>
class RowMap2 {
public:
    using Inner = RowMap<K2, Row>;
    explicit RowMap2(const std::vector<Row>* rows = nullptr) : rows_(rows) {}

    /// Adds the row under both keys; false when the pair is present (the first row stays).
    bool Add(const K1& key1, const K2& key2, uint32_t rowIndex) {
        auto [it, fresh] = pos_.try_emplace(key1, static_cast<uint32_t>(order_.size()));
        if (fresh) order_.emplace_back(key1, Inner(rows_));
        return order_[it->second].second.Add(key2, rowIndex);
    }
    const Inner* Find(const K1& key1) const {
        auto it = pos_.find(key1);
        return it == pos_.end() ? nullptr : &order_[it->second].second;
    }
    const Row* Find(const K1& key1, const K2& key2) const {
        const Inner* inner = Find(key1);
        return inner ? inner->Find(key2) : nullptr;
    }
    bool Contains(const K1& key1) const { return pos_.count(key1) != 0; }
    size_t size() const { return order_.size(); }
    bool empty() const { return order_.empty(); }
    /// Iteration yields `std::pair<K1, Inner>` in first-key order.
    auto begin() const { return order_.begin(); }
    auto end() const { return order_.end(); }

private:
    const std::vector<Row>* rows_;
    std::vector<std::pair<K1, Inner>> order_;
    std::unordered_map<K1, uint32_t> pos_;
};
