// GuidMap: a power-of-two table; a cell is empty when its entity is null.
#include "world/ecs/GuidMap.h"

namespace {
// Must be a power of two, because probing wraps with size minus one as a mask.
constexpr size_t kInitialCells = 64;
}

GuidMap::GuidMap() : _cells(kInitialCells) {}

bool GuidMap::Insert(uint32_t guid, Entity* entity) {
    if (!entity) return false;
    // With 64 cells the 33rd guid triggers growth, as 66 exceeds 64. This runs before the
    // duplicate check, so a rejected guid can still grow the table.
    if ((_size + 1) * 2 > _cells.size()) Grow();
    const size_t mask = _cells.size() - 1;
    for (size_t i = Home(guid);; i = (i + 1) & mask) {
        Cell& cell = _cells[i];
        if (!cell.entity) {
            cell = {guid, entity};
            ++_size;
            return true;
        }
        if (cell.guid == guid) return false;
    }
}

bool GuidMap::Erase(uint32_t guid) {
    const size_t mask = _cells.size() - 1;
    size_t i = Home(guid);
    for (;; i = (i + 1) & mask) {
        if (!_cells[i].entity) return false;
        if (_cells[i].guid == guid) break;
    }
    // Shift later members of the probe run back so lookups never stop early at the hole.
    size_t hole = i;
    for (size_t j = (hole + 1) & mask; _cells[j].entity; j = (j + 1) & mask) {
        const size_t home = Home(_cells[j].guid);
        // True when home lies after the hole and up to j, going round the end; such a cell stays
        // reachable and must not move. With 64 cells, hole 62 and j 1, a guid of home 63 stays,
        // while one of home 62 moves into the hole.
        const bool between = hole <= j ? (hole < home && home <= j) : (hole < home || home <= j);
        if (!between) {
            _cells[hole] = _cells[j];
            hole = j;
        }
    }
    _cells[hole] = {};
    --_size;
    return true;
}

void GuidMap::Clear() {
    for (Cell& cell : _cells) cell = {};
    _size = 0;
}

void GuidMap::Reserve(size_t count) {
    while (count * 2 > _cells.size()) Grow();
}

void GuidMap::Grow() {
    std::vector<Cell> old = std::move(_cells);
    _cells.assign(old.size() * 2, Cell{});
    // Insert counts each guid again while refilling.
    _size = 0;
    for (const Cell& cell : old)
        if (cell.entity) Insert(cell.guid, cell.entity);
}
