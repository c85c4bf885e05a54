// GuidMap: an open-addressing map from entity guid to entity that allocates only when it grows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class Entity;

/// Linear probing with backward-shift deletion (no tombstones), so erasing and inserting in steady state
/// never allocate; the table doubles when it is half full.
class GuidMap {
public:
    GuidMap();
    /// Inline: collision reports, effects and targets look guids up many times a tick.
    Entity* Find(uint32_t guid) const {
        const size_t mask = _cells.size() - 1;
        for (size_t i = Home(guid);; i = (i + 1) & mask) {
            const Cell& cell = _cells[i];
            if (!cell.entity) return nullptr;
            if (cell.guid == guid) return cell.entity;
        }
    }
    bool Contains(uint32_t guid) const { return Find(guid) != nullptr; }
    /// False (nothing changed) when the guid is present.
    bool Insert(uint32_t guid, Entity* entity);
    /// False when the guid was absent.
    bool Erase(uint32_t guid);
    size_t Size() const { return _size; }
    /// Grows the table now so that `count` guids fit without a later growth.
    void Reserve(size_t count);
    void Clear();

private:
    struct Cell {
        uint32_t guid = 0;
        Entity* entity = nullptr;
    };
    size_t Home(uint32_t guid) const {
        // Fibonacci hashing spreads consecutive guids over the table.
        return static_cast<size_t>((uint64_t{guid} * 0x9E3779B97F4A7C15ull) >> 32) & (_cells.size() - 1);
    }
    void Grow();

    std::vector<Cell> _cells;
    size_t _size = 0;
};
