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
    Entity* Find(uint32_t guid) const;
    bool Contains(uint32_t guid) const { return Find(guid) != nullptr; }
    /// False (nothing changed) when the guid is present.
    bool Insert(uint32_t guid, Entity* entity);
    /// False when the guid was absent.
    bool Erase(uint32_t guid);
    size_t Size() const { return _size; }
    void Clear();

private:
    struct Cell {
        uint32_t guid = 0;
        Entity* entity = nullptr;
    };
    size_t Home(uint32_t guid) const;
    void Grow();

    std::vector<Cell> _cells;
    size_t _size = 0;
};
