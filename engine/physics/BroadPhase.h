#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

// The boxes of a set of colliders, kept from step to step, and the overlapping
// pairs among those that moved. Boxes live in a hierarchy of hash grids: each
// box in the level whose cells are one to four times its largest side, in the
// one to eight cells it touches there. A small body and a large sensor each
// sit in cells of their own size; a box that moves only changes cells when it
// crosses a cell border. Grids are kept per layer and solidity, so a search
// never looks at boxes its layer ignores or that cannot pair with it.
class BroadPhase {
public:
    using IndexPair = std::pair<std::uint32_t, std::uint32_t>;

    // Which boxes a box may pair with.
    struct Filter {
        std::uint32_t layerBit = 1;  // its layer as a bit (0: a layer no one ignores)
        std::uint32_t ignores = 0;   // layers it never pairs with
        bool solid = false;          // two solid boxes never pair
    };

    // Adds box `id` (a small integer: ids index a table) or moves it and marks
    // it moved. A box with non-finite corners is removed instead: it pairs with nothing.
    void Set(std::uint32_t id, const Vector3& min, const Vector3& max, const Filter& filter);
    void Remove(std::uint32_t id);
    bool Contains(std::uint32_t id) const { return id < proxies_.size() && proxies_[id].bin != kNoBin; }
    std::size_t size() const { return count_; }

    // Replaces out with the pairs (i < j) of boxes that overlap or touch, of
    // which at least one was set since the last call, whose filters let them
    // pair (neither ignores the other's layer, at most one is solid); each pair
    // once, in no particular order. Clears the marks.
    void FindPairs(std::vector<IndexPair>& out);

    // Replaces out with the ids of the boxes that overlap or touch [min, max], each once, in no particular order.
    void Query(const Vector3& min, const Vector3& max, std::vector<std::uint32_t>& out) const;

private:
    // Level i has cells of side 2^(i + kMinLevel): from 1/64 to 2^24.
    static constexpr int kMinLevel = -6;
    static constexpr int kMaxLevel = 24;
    static constexpr int kLevels = kMaxLevel - kMinLevel + 1;  // at most 32: a bit each
    static constexpr int kWide = kLevels;  // too large for any level: tested against everything
    // Boxes are kept apart by layer (32, and one for boxes no one ignores) and
    // solidity: a search skips the groups it cannot pair with.
    static constexpr int kLayerGroups = 33;
    static constexpr int kGroups = kLayerGroups * 2;
    static constexpr int kBins = kGroups * (kLevels + 1);  // a group's levels and its wide boxes
    static constexpr std::uint16_t kNoBin = 0xffff;
    static constexpr std::uint32_t kNone = ~std::uint32_t{0};

    struct Range {
        std::int32_t x0, y0, z0, x1, y1, z1;
        bool operator==(const Range&) const = default;
    };
    // What a search reads of each box, kept apart and small.
    struct Box {
        Vector3 min;
        Vector3 max;
        std::int32_t x0, y0, z0;  // its first cell
        Filter filter;
        bool moved = false;
    };
    // Where a box is kept.
    struct Proxy {
        Range cells{};  // the cells it is in, at its level
        std::uint32_t binSlot = 0;  // its place in its bin's member list
        std::uint16_t bin = kNoBin;  // group * (kLevels + 1) + level
        std::uint8_t nodeCount = 0;
        std::array<std::uint32_t, 8> nodes{};   // its entries in the cells, in the order of the range
        std::array<std::uint32_t, 8> cellOf{};  // the table slot of each entry's cell
    };
    // A cell of the hash table, of one bin; an unused slot has bin kNoBin. A
    // cell that empties keeps its slot (head kNone) until the table is rebuilt.
    struct Cell {
        std::int32_t x = 0, y = 0, z = 0;
        std::uint16_t bin = kNoBin;
        std::uint32_t head = kNone;
    };
    // A box's entry in one cell.
    struct Node {
        std::uint32_t proxy;
        std::uint32_t next;
        std::uint8_t k;  // its index among the proxy's nodes
    };

    static int Level(std::uint16_t bin) { return bin % (kLevels + 1); }
    static int GroupOf(const Filter& f);
    static Range RangeAt(const Vector3& min, const Vector3& max, int level);
    static int LevelFor(const Vector3& min, const Vector3& max);
    // Visits the boxes of the layer groups in `layers` (bit 32: the group no
    // one ignores), solid ones too unless `skipSolid`. `self`, when given, is
    // the proxy whose box is queried: its own cells are known.
    template <class Accept, class Emit>
    void Visit(const Vector3& min, const Vector3& max, const Proxy* self, std::uint64_t layers, bool skipSolid,
               Accept&& accept, Emit&& emit) const;

    std::uint32_t FindCell(std::uint16_t bin, std::int32_t x, std::int32_t y, std::int32_t z) const;
    std::uint32_t FindOrAddCell(std::uint16_t bin, std::int32_t x, std::int32_t y, std::int32_t z);
    void Rehash(std::size_t capacity);
    void Link(std::uint32_t id);
    void Unlink(std::uint32_t id);
    // Lays the nodes of each cell out one after the other again.
    void CompactNodes();
    void JoinBin(std::uint32_t id, std::uint16_t bin);
    void LeaveBin(std::uint32_t id);

    std::vector<Proxy> proxies_;
    std::vector<Box> boxes_;  // by id, as proxies_
    std::size_t count_ = 0;
    std::vector<std::uint32_t> moved_;
    std::vector<std::vector<std::uint32_t>> members_ = std::vector<std::vector<std::uint32_t>>(kBins);
    std::array<std::uint32_t, kGroups> usedLevels_{};  // bit i: level i of the group has members
    std::array<std::uint32_t, kGroups> groupCount_{};
    std::uint64_t usedLayers_ = 0;  // bit g: layer group g has members
    std::vector<Cell> cells_;  // open addressing, a power of two long
    std::size_t usedCells_ = 0;
    std::size_t liveCells_ = 0;  // used and not empty
    std::vector<Node> nodes_;
    std::vector<Node> spareNodes_;  // CompactNodes' other buffer
    std::uint32_t freeNode_ = kNone;
    std::size_t linksSinceCompact_ = 0;
};

}  // namespace engine
