#include "engine/physics/BroadPhase.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Boxes spanning more cells than this skip the grid.
constexpr std::int64_t kMaxCellsPerBox = 64;
constexpr float kCellLimit = 1073741824.0f;  // keeps cell coordinates inside int32
constexpr double kCollapseCells = 4.0;

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool Touching(const BroadPhase::Box& a, const BroadPhase::Box& b) {
    return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y &&
           a.min.z <= b.max.z && b.min.z <= a.max.z;
}

std::uint32_t HashCell(std::int32_t x, std::int32_t y, std::int32_t z) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u;
    h ^= static_cast<std::uint32_t>(y) * 19349663u;
    h ^= static_cast<std::uint32_t>(z) * 83492791u;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    return h;
}

}  // namespace

std::int32_t BroadPhase::Cell(float v, int axis) const {
    // Floor by truncation (std::floor is a library call on baseline x86-64).
    const float c = std::clamp(v * inverseCell_[axis], -kCellLimit, kCellLimit);
    const auto i = static_cast<std::int32_t>(c);
    return c < static_cast<float>(i) ? i - 1 : i;
}

void BroadPhase::FindPairs(const std::vector<Box>& boxes, std::vector<IndexPair>& out) {
    out.clear();
    const std::size_t n = boxes.size();
    usable_.assign(n, 0);  // 0 unusable, 1 in the grid, 2 large

    // Cell size: twice the mean largest side, so a typical box spans one or two cells per axis.
    double sum = 0.0;
    std::size_t counted = 0;
    Vector3 lo = Vector3::positiveInfinity();
    Vector3 hi = Vector3::negativeInfinity();
    for (std::size_t i = 0; i < n; ++i) {
        const Box& b = boxes[i];
        if (!Finite(b.min) || !Finite(b.max)) continue;
        usable_[i] = 1;
        Vector3 size = b.max - b.min;
        sum += std::max({size.x, size.y, size.z});
        ++counted;
        lo = Vector3::Min(lo, b.min);
        hi = Vector3::Max(hi, b.max);
    }
    if (counted == 0) return;
    cellSize_ = std::max(static_cast<float>(2.0 * sum / static_cast<double>(counted)), 1e-3f);
    // An axis along which the whole set spans only a few cells (the height of
    // a flat world) is not split: splitting would multiply entries, not prune.
    for (int k = 0; k < 3; ++k) {
        inverseCell_[k] = static_cast<double>(hi[k]) - lo[k] <= kCollapseCells * static_cast<double>(cellSize_)
                              ? 0.0f
                              : 1.0f / cellSize_;
    }

    entries_.clear();
    large_.clear();
    for (std::size_t i = 0; i < n; ++i) {
        if (!usable_[i]) continue;
        const Box& b = boxes[i];
        const std::int32_t x0 = Cell(b.min.x, 0), x1 = Cell(b.max.x, 0);
        const std::int32_t y0 = Cell(b.min.y, 1), y1 = Cell(b.max.y, 1);
        const std::int32_t z0 = Cell(b.min.z, 2), z1 = Cell(b.max.z, 2);
        const std::int64_t cells = (std::int64_t{x1} - x0 + 1) * (std::int64_t{y1} - y0 + 1);
        if (cells > kMaxCellsPerBox || cells * (std::int64_t{z1} - z0 + 1) > kMaxCellsPerBox) {
            large_.push_back(static_cast<std::uint32_t>(i));
            continue;
        }
        for (std::int32_t x = x0; x <= x1; ++x) {
            for (std::int32_t y = y0; y <= y1; ++y) {
                for (std::int32_t z = z0; z <= z1; ++z) {
                    entries_.push_back({b.min, b.max, x, y, z, static_cast<std::uint32_t>(i), b.marked, b.solid});
                }
            }
        }
    }

    // Counting sort of the entries by hash bucket.
    const std::size_t m = entries_.size();
    std::size_t buckets = 16;
    while (buckets < m) buckets <<= 1;
    const std::uint32_t mask = static_cast<std::uint32_t>(buckets - 1);
    bucketStart_.assign(buckets + 1, 0);
    bucketOf_.resize(m);
    for (std::size_t e = 0; e < m; ++e) {
        const CellEntry& c = entries_[e];
        std::uint32_t b = HashCell(c.x, c.y, c.z) & mask;
        bucketOf_[e] = b;
        ++bucketStart_[b + 1];
    }
    for (std::size_t b = 0; b < buckets; ++b) bucketStart_[b + 1] += bucketStart_[b];
    sorted_.resize(m);
    // bucketStart_[b] is the write cursor of bucket b; afterwards it is where
    // bucket b ends and bucket b + 1 starts.
    for (std::size_t e = 0; e < m; ++e) sorted_[bucketStart_[bucketOf_[e]]++] = entries_[e];

    // Pairs sharing a cell, seen from their marked member (a pair of two
    // marked boxes from the earlier one). A pair that shares several cells is
    // reported only from the cell holding the low corner of the boxes'
    // intersection.
    for (std::size_t b = 0; b < buckets; ++b) {
        const std::uint32_t begin = b == 0 ? 0 : bucketStart_[b - 1];
        const std::uint32_t end = bucketStart_[b];
        if (end - begin < 2) continue;
        for (std::uint32_t p = begin; p < end; ++p) {
            const CellEntry& e1 = sorted_[p];
            if (!e1.marked) continue;
            for (std::uint32_t q = begin; q < end; ++q) {
                const CellEntry& e2 = sorted_[q];
                if (q == p || (e2.marked && q < p) || (e1.solid && e2.solid)) continue;
                if (e1.x != e2.x || e1.y != e2.y || e1.z != e2.z) continue;
                if (!(e1.min.x <= e2.max.x && e2.min.x <= e1.max.x && e1.min.y <= e2.max.y &&
                      e2.min.y <= e1.max.y && e1.min.z <= e2.max.z && e2.min.z <= e1.max.z)) {
                    continue;
                }
                if (Cell(std::max(e1.min.x, e2.min.x), 0) != e1.x || Cell(std::max(e1.min.y, e2.min.y), 1) != e1.y ||
                    Cell(std::max(e1.min.z, e2.min.z), 2) != e1.z) {
                    continue;
                }
                out.emplace_back(std::min(e1.box, e2.box), std::max(e1.box, e2.box));
            }
        }
    }

    // Large boxes against everything (large pairs once).
    if (large_.empty()) return;
    for (std::uint32_t l : large_) usable_[l] = 2;
    for (std::uint32_t l : large_) {
        const Box& a = boxes[l];
        for (std::uint32_t k = 0; k < n; ++k) {
            if (k == l || !usable_[k]) continue;
            if (usable_[k] == 2 && k < l) continue;
            const Box& c = boxes[k];
            if ((!a.marked && !c.marked) || (a.solid && c.solid)) continue;
            if (!Touching(a, c)) continue;
            out.emplace_back(std::min(l, k), std::max(l, k));
        }
    }
}

}  // namespace engine

