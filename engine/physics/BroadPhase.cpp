/*
 * Keeps axis-aligned boxes in hashed grids and lists those that touch. Set files a box under a bin
 * made of its layer, solid flag and size level, links it into the cells it covers and queues it as
 * moved; boxes covering too many cells stay in a plain member list. FindPairs drains that queue,
 * so it reports only pairs with a box set since the last call, while Query searches a given
 * region; both go through Visit. Cells, nodes and proxies refer to one another by index, so code
 * that moves cells or nodes must rewrite the indexes held by the proxies.
 */
#include "engine/physics/BroadPhase.h"

#include <algorithm>
#include <bit>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

constexpr float kCellLimit = 1073741824.0f;  // keeps cell coordinates inside int32
constexpr std::int64_t kMaxCellsPerBox = 8;  // a box in its level spans at most two cells per axis
constexpr std::size_t kMinTable = 64;

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool Touching(const Vector3& amin, const Vector3& amax, const Vector3& bmin, const Vector3& bmax) {
    return amin.x <= bmax.x && bmin.x <= amax.x && amin.y <= bmax.y && bmin.y <= amax.y && amin.z <= bmax.z &&
           bmin.z <= amax.z;
}

std::uint32_t HashCell(std::uint16_t bin, std::int32_t x, std::int32_t y, std::int32_t z) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u;
    h ^= static_cast<std::uint32_t>(y) * 19349663u;
    h ^= static_cast<std::uint32_t>(z) * 83492791u;
    h ^= static_cast<std::uint32_t>(bin) * 2654435761u;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    return h;
}

// Cell borders sit off the whole multiples of the cell size, where level ground
// and boxes of round sizes would put them.
constexpr float kGridOffset = 0.3183099f;

// Floor by truncation (std::floor is a library call on baseline x86-64).
[[maybe_unused]] std::int32_t FloorCell(float v, float inverseSize) {
    // The clamp must precede the cast, since converting a float outside the int32 range is
    // undefined; very distant corners share the outermost cells instead.
    const float c = std::clamp(v * inverseSize + kGridOffset, -kCellLimit, kCellLimit);
    const auto i = static_cast<std::int32_t>(c);
    // The cast rounds toward zero, so negative fractions need a step down: -1.3 becomes -1, then
    // -2, while -2.0 stays -2.
    return c < static_cast<float>(i) ? i - 1 : i;
}

#if defined(__SSE2__)
// FloorCell on four values at once, with the same float operations.
__m128i FloorCells(__m128 v, __m128 inverseSize) {
    const __m128 c = _mm_min_ps(_mm_max_ps(_mm_add_ps(_mm_mul_ps(v, inverseSize), _mm_set1_ps(kGridOffset)),
                                           _mm_set1_ps(-kCellLimit)),
                                _mm_set1_ps(kCellLimit));
    const __m128i i = _mm_cvttps_epi32(c);
    // The comparison's all-ones lanes are -1.
    return _mm_add_epi32(i, _mm_castps_si128(_mm_cmplt_ps(c, _mm_cvtepi32_ps(i))));
}
#endif

// Exact powers of two: the same corner always falls in the same cell.
constexpr int kFirstLevel = -6;
constexpr int kLevelCount = 31;
// Entry i is the inverse of the cell size 2^(i - 6): 64 for the smallest cells, 1 at i = 6, 2^-24
// for the largest.
constexpr std::array<float, kLevelCount> kInverseCellSizes = [] {
    std::array<float, kLevelCount> a{};
    for (int i = 0; i < kLevelCount; ++i) {
        float v = 1.0f;
        for (int e = i + kFirstLevel; e > 0; --e) v *= 0.5f;
        for (int e = i + kFirstLevel; e < 0; ++e) v *= 2.0f;
        a[static_cast<std::size_t>(i)] = v;
    }
    return a;
}();

// Cells along one axis, saturated well below overflow.
std::int64_t Span(std::int32_t a, std::int32_t b) { return std::min<std::int64_t>(std::int64_t{b} - a + 1, 1 << 20); }

}  // namespace

BroadPhase::Range BroadPhase::RangeAt(const Vector3& min, const Vector3& max, int level) {
    static_assert(kLevelCount == kLevels && kFirstLevel == kMinLevel);
    const float inverse = kInverseCellSizes[static_cast<std::size_t>(level)];
#if defined(__SSE2__)
    const __m128 scale = _mm_set1_ps(inverse);
    std::int32_t c[8];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(c), FloorCells(_mm_setr_ps(min.x, min.y, min.z, max.x), scale));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(c + 4), FloorCells(_mm_setr_ps(max.y, max.z, 0.0f, 0.0f), scale));
    return {c[0], c[1], c[2], c[3], c[4], c[5]};
#else
    return {FloorCell(min.x, inverse), FloorCell(min.y, inverse), FloorCell(min.z, inverse),
            FloorCell(max.x, inverse), FloorCell(max.y, inverse), FloorCell(max.z, inverse)};
#endif
}

// Picks the grid by the longest side. Side 1 has exponent 1, so level 7, rounded up to 8, whose
// cells measure 4; side 3 has exponent 2 and lands on level 8 directly.
int BroadPhase::LevelFor(const Vector3& min, const Vector3& max) {
    const float side = std::max({max.x - min.x, max.y - min.y, max.z - min.z});
    if (!(side > 0.0f)) return 0;
    // 2^(exponent - 1) <= side < 2^exponent, read from the bits of a normal float.
    const auto bits = std::bit_cast<std::uint32_t>(side);
    const int field = static_cast<int>((bits >> 23) & 0xffu);
    int exponent = field - 126;
    if (field == 0 || field == 0xff) std::frexp(side, &exponent);
    // Every other level only: cells one to four times the side. Boxes of
    // somewhat different sizes then share a grid, and a search visits fewer.
    const int level = exponent - kMinLevel;
    return std::clamp(level + (level & 1), 0, kLevels - 1);
}

// Each layer owns two neighbouring groups, even for non-solid and odd for solid, so group ^ 1 is
// the partner: layer bit 8 gives groups 6 and 7. Boxes without a layer bit share the last layer's
// groups.
int BroadPhase::GroupOf(const Filter& f) {
    const int layer = f.layerBit == 0 ? kLayerGroups - 1 : std::countr_zero(f.layerBit);
    return layer * 2 + (f.solid ? 1 : 0);
}

// Calls emit(id) for every box touching [min, max] that accept(id, filter,
// moved) lets through, each once. In the cells of a level, a box met in
// several of them counts only in the first cell it shares with the query.
template <class Accept, class Emit>
void BroadPhase::Visit(const Vector3& min, const Vector3& max, const Proxy* self, std::uint64_t layers,
                       bool skipSolid, Accept&& accept, Emit&& emit) const {
    auto scan = [&](const std::vector<std::uint32_t>& members) __attribute__((always_inline)) {
        for (std::uint32_t id : members) {
            const Box& b = boxes_[id];
            if (Touching(min, max, b.min, b.max) && accept(id, b.filter, b.moved)) emit(id);
        }
    };
    // The query's cells at each level, worked out once.
    std::array<Range, kLevels> ranges;
    // Grids of one level are the same for all groups, so a range worked out for one layer serves
    // the others. An entry of ranges may be read only once its bit is set here.
    std::uint32_t rangesKnown = 0;
    auto visitCell = [&](std::uint32_t cell, const Range& r, std::int32_t x, std::int32_t y, std::int32_t z) {
        for (std::uint32_t n = cells_[cell].head; n != kNone;) {
            const std::uint32_t id = nodes_[n].proxy;
            n = nodes_[n].next;
            const Box& b = boxes_[id];
            if (!Touching(min, max, b.min, b.max)) continue;
            // The max is the lowest cell both ranges cover: a query over x cells 3 to 4 meets a
            // box over 3 to 4 in both, but counts it only at 3.
            if (std::max(r.x0, b.x0) != x || std::max(r.y0, b.y0) != y || std::max(r.z0, b.z0) != z) continue;
            if (accept(id, b.filter, b.moved)) emit(id);
        }
    };
    for (std::uint64_t ls = layers & usedLayers_; ls != 0; ls &= ls - 1) {
        const int layerGroup = std::countr_zero(ls);
        for (int solid = 0; solid < (skipSolid ? 1 : 2); ++solid) {
            const int group = layerGroup * 2 + solid;
            if (groupCount_[static_cast<std::size_t>(group)] == 0) continue;
            const int firstBin = group * (kLevels + 1);
            for (std::uint32_t levels = usedLevels_[static_cast<std::size_t>(group)]; levels != 0;
                 levels &= levels - 1) {
                const int level = std::countr_zero(levels);
                const auto bin = static_cast<std::uint16_t>(firstBin + level);
                if (self != nullptr && self->bin == bin) {
                    // Its own cells, found without the table.
                    const Range& r = self->cells;
                    const std::int32_t sy = r.y1 - r.y0 + 1, sz = r.z1 - r.z0 + 1;
                    // k follows the order in which Link stored the cells, z fastest, and is split
                    // back into coordinates: with sy = sz = 2, k = 5 means x0 + 1, y0, z0 + 1.
                    for (std::int32_t k = 0; k < self->nodeCount; ++k) {
                        visitCell(self->cellOf[static_cast<std::size_t>(k)], r, r.x0 + k / (sy * sz),
                                  r.y0 + (k / sz) % sy, r.z0 + k % sz);
                    }
                    continue;
                }
                const std::vector<std::uint32_t>& members = members_[bin];
                // Visiting a cell costs a few box tests: scan a level holding fewer boxes than that.
                if (members.size() < 4) {
                    scan(members);
                    continue;
                }
                const std::uint32_t levelBit = 1u << level;
                if ((rangesKnown & levelBit) == 0) {
                    ranges[static_cast<std::size_t>(level)] = RangeAt(min, max, level);
                    rangesKnown |= levelBit;
                }
                const Range& r = ranges[static_cast<std::size_t>(level)];
                // Cells are worth visiting only with at least four members for each cell looked
                // up: 8 cells need 32 members. Span's cap of 2^20 per axis keeps cells * 4 within
                // 2^62, inside int64.
                const std::int64_t cells = Span(r.x0, r.x1) * Span(r.y0, r.y1) * Span(r.z0, r.z1);
                if (cells * 4 > static_cast<std::int64_t>(members.size())) {
                    scan(members);
                    continue;
                }
                for (std::int32_t x = r.x0; x <= r.x1; ++x) {
                    for (std::int32_t y = r.y0; y <= r.y1; ++y) {
                        for (std::int32_t z = r.z0; z <= r.z1; ++z) {
                            const std::uint32_t cell = FindCell(bin, x, y, z);
                            if (cell != kNone) visitCell(cell, r, x, y, z);
                        }
                    }
                }
            }
            // Wide boxes have no cells and no bit in usedLevels_, so they are tested one by one.
            const std::vector<std::uint32_t>& wide = members_[static_cast<std::size_t>(firstBin + kWide)];
            if (!wide.empty()) scan(wide);
        }
    }
}

// Adds a box or updates it; one with a non-finite corner is removed instead. Links and lists
// change only when the bin or the covered cells do, so a small move costs little more than storing
// the corners.
void BroadPhase::Set(std::uint32_t id, const Vector3& min, const Vector3& max, const Filter& filter) {
    if (!Finite(min) || !Finite(max)) {
        Remove(id);
        return;
    }
    if (id >= proxies_.size()) {
        proxies_.resize(std::size_t{id} + 1);
        boxes_.resize(std::size_t{id} + 1);
    }
    int level = LevelFor(min, max);
    Range r = RangeAt(min, max, level);
    // A cube of side 2^26 outgrows the largest cell, 2^24, and would cover about five cells per
    // axis, 125 in all, so it goes to the wide list.
    if (Span(r.x0, r.x1) * Span(r.y0, r.y1) * Span(r.z0, r.z1) > kMaxCellsPerBox) {
        level = kWide;
        r = Range{};
    }
    const auto bin = static_cast<std::uint16_t>(GroupOf(filter) * (kLevels + 1) + level);
    Proxy& p = proxies_[id];
    if (p.bin == kNoBin) {
        ++count_;
        JoinBin(id, bin);
        p.cells = r;
        if (level != kWide) Link(id);
    } else if (p.bin != bin || !(p.cells == r)) {
        // The order matters: this check and LeaveBin need the old bin, JoinBin replaces it, and
        // Link then keys the cells by the new bin and range.
        if (Level(p.bin) != kWide) Unlink(id);
        if (p.bin != bin) {
            LeaveBin(id);
            JoinBin(id, bin);
        }
        p.cells = r;
        if (level != kWide) Link(id);
    }
    Box& b = boxes_[id];
    b.min = min;
    b.max = max;
    b.x0 = r.x0;
    b.y0 = r.y0;
    b.z0 = r.z0;
    b.filter = filter;
    // The flag keeps an id from entering moved_ twice, however often the box is set between two
    // FindPairs calls.
    if (!b.moved) {
        b.moved = true;
        moved_.push_back(id);
    }
}

void BroadPhase::Remove(std::uint32_t id) {
    if (!Contains(id)) return;
    Proxy& p = proxies_[id];
    if (Level(p.bin) != kWide) Unlink(id);
    LeaveBin(id);
    p.bin = kNoBin;
    --count_;
    // Its mark stays until the next FindPairs, which skips it, so that a box set again is listed once.
}

// Reports each touching pair once, lower id first. Pairs of two solid boxes, and pairs where
// either box ignores the other's layer, are left out.
void BroadPhase::FindPairs(std::vector<IndexPair>& out) {
    out.clear();
    // Cells read fastest when their nodes sit together: re-linking scatters them.
    if (linksSinceCompact_ > nodes_.size() && nodes_.size() >= 256) CompactNodes();
    // A box without a layer bit cannot be ignored, so its layer group is searched whatever the
    // moved box ignores.
    constexpr std::uint64_t kUnignored = std::uint64_t{1} << (kLayerGroups - 1);
    for (std::uint32_t id : moved_) {
        const Proxy& self = proxies_[id];
        if (self.bin == kNoBin) continue;
        const Box& a = boxes_[id];
        // A pair of two moved boxes is reported from the lower id.
        auto accept = [&](std::uint32_t other, const Filter& b, bool moved) {
            if (other == id || (moved && other < id) || (a.filter.solid && b.solid)) return false;
            // The layer mask passed to Visit covers what this box ignores; what the other box
            // ignores can only be tested box by box.
            return (a.filter.ignores & b.layerBit) == 0 && (b.ignores & a.filter.layerBit) == 0;
        };
        const std::uint64_t layers = static_cast<std::uint64_t>(~a.filter.ignores) | kUnignored;
        Visit(a.min, a.max, &self, layers, a.filter.solid, accept,
              [&](std::uint32_t other) { out.emplace_back(std::min(id, other), std::max(id, other)); });
    }
    // Flags are cleared only after the whole loop, because accept reads them on the other box:
    // clearing them earlier could report a pair of moved boxes twice.
    for (std::uint32_t id : moved_) boxes_[id].moved = false;
    moved_.clear();
}

void BroadPhase::Query(const Vector3& min, const Vector3& max, std::vector<std::uint32_t>& out) const {
    out.clear();
    if (!Finite(min) || !Finite(max)) return;
    Visit(min, max, nullptr, ~std::uint64_t{0}, false, [](std::uint32_t, const Filter&, bool) { return true; },
          [&](std::uint32_t id) { out.push_back(id); });
}

// ---- the cell table ----

std::uint32_t BroadPhase::FindCell(std::uint16_t bin, std::int32_t x, std::int32_t y, std::int32_t z) const {
    if (cells_.empty()) return kNone;
    const std::size_t mask = cells_.size() - 1;
    // Linear probing ends at a slot never used, and FindOrAddCell keeps at least half the slots
    // that way. Emptied cells keep their bin, or they would cut off entries stored beyond them.
    for (std::size_t i = HashCell(bin, x, y, z) & mask;; i = (i + 1) & mask) {
        const Cell& c = cells_[i];
        if (c.bin == kNoBin) return kNone;
        if (c.bin == bin && c.x == x && c.y == y && c.z == z) return static_cast<std::uint32_t>(i);
    }
}

std::uint32_t BroadPhase::FindOrAddCell(std::uint16_t bin, std::int32_t x, std::int32_t y, std::int32_t z) {
    if (const std::uint32_t found = FindCell(bin, x, y, z); found != kNone) return found;
    // Emptied cells count as used until a rebuild. With 64 slots the 33rd cell triggers one: 10
    // live cells keep 64 slots, while 32 need 33 * 4 = 132 and get 256.
    if (cells_.empty() || (usedCells_ + 1) * 2 > cells_.size()) {
        // Rebuilding drops the cells that emptied; at most a quarter full afterwards.
        std::size_t capacity = kMinTable;
        while (capacity < (liveCells_ + 1) * 4) capacity *= 2;
        Rehash(capacity);
    }
    const std::size_t mask = cells_.size() - 1;
    std::size_t i = HashCell(bin, x, y, z) & mask;
    while (cells_[i].bin != kNoBin) i = (i + 1) & mask;
    cells_[i] = {x, y, z, bin, kNone};
    ++usedCells_;
    return static_cast<std::uint32_t>(i);
}

void BroadPhase::Rehash(std::size_t capacity) {
    std::vector<Cell> old(capacity);
    old.swap(cells_);
    usedCells_ = 0;
    const std::size_t mask = capacity - 1;
    for (const Cell& c : old) {
        if (c.bin == kNoBin || c.head == kNone) continue;
        std::size_t i = HashCell(c.bin, c.x, c.y, c.z) & mask;
        while (cells_[i].bin != kNoBin) i = (i + 1) & mask;
        cells_[i] = c;
        ++usedCells_;
        // The cell has a new slot, so the proxies linked to it must learn it: Unlink and Visit use
        // cellOf without hashing. k tells which of the box's cells a node stands for.
        for (std::uint32_t n = c.head; n != kNone; n = nodes_[n].next) {
            proxies_[nodes_[n].proxy].cellOf[nodes_[n].k] = static_cast<std::uint32_t>(i);
        }
    }
}

// Needs p.bin and p.cells set and the box unlinked: nodeCount restarts at zero, so nodes still
// chained would be lost track of.
void BroadPhase::Link(std::uint32_t id) {
    Proxy& p = proxies_[id];
    p.nodeCount = 0;
    for (std::int32_t x = p.cells.x0; x <= p.cells.x1; ++x) {
        for (std::int32_t y = p.cells.y0; y <= p.cells.y1; ++y) {
            for (std::int32_t z = p.cells.z0; z <= p.cells.z1; ++z) {
                // This may rebuild the table, so the cell reference is taken afterwards. Cells
                // linked earlier in the loop get their cellOf corrected by Rehash through their
                // nodes.
                const std::uint32_t cell = FindOrAddCell(p.bin, x, y, z);
                Cell& c = cells_[cell];
                std::uint32_t n = freeNode_;
                if (n != kNone) {
                    freeNode_ = nodes_[n].next;
                } else {
                    n = static_cast<std::uint32_t>(nodes_.size());
                    nodes_.push_back({});
                }
                if (c.head == kNone) ++liveCells_;
                ++linksSinceCompact_;
                nodes_[n] = {id, c.head, p.nodeCount};
                c.head = n;
                p.cellOf[p.nodeCount] = cell;
                p.nodes[p.nodeCount++] = n;
            }
        }
    }
}

void BroadPhase::Unlink(std::uint32_t id) {
    Proxy& p = proxies_[id];
    for (std::uint8_t k = 0; k < p.nodeCount; ++k) {
        const std::uint32_t n = p.nodes[k];
        const Node& node = nodes_[n];
        Cell& c = cells_[p.cellOf[k]];
        for (std::uint32_t* link = &c.head; *link != kNone; link = &nodes_[*link].next) {
            if (*link != n) continue;
            *link = node.next;
            break;
        }
        // Only now may next be overwritten: node refers to this same entry, and its old value was
        // needed to close the chain.
        nodes_[n].next = freeNode_;
        freeNode_ = n;
        if (c.head == kNone) --liveCells_;
    }
    p.nodeCount = 0;
}

// Copies the chains cell by cell, so that each becomes a run of neighbouring nodes. Cells keep
// their slots and cellOf stays valid, but node indexes change, and the proxies must follow for
// Unlink to work.
void BroadPhase::CompactNodes() {
    spareNodes_.clear();
    for (Cell& c : cells_) {
        if (c.bin == kNoBin || c.head == kNone) continue;
        const auto first = static_cast<std::uint32_t>(spareNodes_.size());
        for (std::uint32_t n = c.head; n != kNone; n = nodes_[n].next) {
            const auto at = static_cast<std::uint32_t>(spareNodes_.size());
            spareNodes_.push_back(nodes_[n]);
            spareNodes_.back().next = at + 1;
            proxies_[nodes_[n].proxy].nodes[nodes_[n].k] = at;
        }
        spareNodes_.back().next = kNone;
        c.head = first;
    }
    nodes_.swap(spareNodes_);
    // Free nodes were not copied, so the free list starts empty. The old array stays in
    // spareNodes_, where its memory can be used again.
    freeNode_ = kNone;
    linksSinceCompact_ = 0;
}

// Stores the box's slot so that LeaveBin needs no search, and marks its level and layer so that
// Visit looks there.
void BroadPhase::JoinBin(std::uint32_t id, std::uint16_t bin) {
    std::vector<std::uint32_t>& members = members_[bin];
    proxies_[id].bin = bin;
    proxies_[id].binSlot = static_cast<std::uint32_t>(members.size());
    members.push_back(id);
    const int group = bin / (kLevels + 1);
    const int level = Level(bin);
    if (level != kWide) usedLevels_[static_cast<std::size_t>(group)] |= 1u << level;
    ++groupCount_[static_cast<std::size_t>(group)];
    usedLayers_ |= std::uint64_t{1} << (group / 2);
}

// Leaves p.bin at its old value, which the caller must replace.
void BroadPhase::LeaveBin(std::uint32_t id) {
    Proxy& p = proxies_[id];
    std::vector<std::uint32_t>& members = members_[p.bin];
    const std::uint32_t last = members.back();
    // The last member fills the gap: taking 5 out of {5, 9, 2} gives {2, 9}, and box 2 gets slot
    // 0. If the box is itself the last, both writes change nothing.
    members[p.binSlot] = last;
    proxies_[last].binSlot = p.binSlot;
    members.pop_back();
    const int group = p.bin / (kLevels + 1);
    const int level = Level(p.bin);
    if (members.empty() && level != kWide) usedLevels_[static_cast<std::size_t>(group)] &= ~(1u << level);
    // The count drops in either case, being the left operand; the layer's bit is cleared only when
    // its solid and non-solid groups are both empty.
    if (--groupCount_[static_cast<std::size_t>(group)] == 0 && groupCount_[static_cast<std::size_t>(group ^ 1)] == 0) {
        usedLayers_ &= ~(std::uint64_t{1} << (group / 2));
    }
}

}  // namespace engine
