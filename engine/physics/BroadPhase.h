#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

// Finds the overlapping pairs among a set of boxes with a uniform hash grid
// rebuilt on every call: cost grows with the number of boxes plus the number
// of close pairs. The cell size follows the boxes' mean size; boxes covering
// many cells are tested against all others instead of being put in the grid.
class BroadPhase {
public:
    struct Box {
        Vector3 min;
        Vector3 max;
        bool marked = false;
        bool solid = false;  // two solid boxes never pair
    };
    using IndexPair = std::pair<std::uint32_t, std::uint32_t>;

    // Replaces out with the pairs (i < j) of boxes that overlap or touch, of
    // which at least one is marked and at most one solid; each pair once, in no
    // particular order.
    // Boxes with non-finite corners pair with nothing.
    void FindPairs(const std::vector<Box>& boxes, std::vector<IndexPair>& out);

    float cellSize() const { return cellSize_; }

private:
    // A box in one cell, with a copy of its corners so that the pair loop reads sequentially.
    struct CellEntry {
        Vector3 min;
        Vector3 max;
        std::int32_t x, y, z;
        std::uint32_t box;
        bool marked;
        bool solid;
    };

    std::int32_t Cell(float v, int axis) const;

    float cellSize_ = 1.0f;
    float inverseCell_[3] = {1.0f, 1.0f, 1.0f};  // 0 along an axis that is not split
    std::vector<CellEntry> entries_;
    std::vector<CellEntry> sorted_;
    std::vector<std::uint32_t> bucketOf_;
    std::vector<std::uint32_t> bucketStart_;
    std::vector<std::uint32_t> large_;
    std::vector<char> usable_;
};

}  // namespace engine
