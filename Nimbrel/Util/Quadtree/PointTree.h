#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Nimbrel/Util/Quadtree/PointNode.h"
#include "engine/core/Debug.h"
#include "engine/math/Vector2.h"

namespace Velmora::Util::Quadtree {

// A 2D index of items at points: a complete quadtree of fixed depth over a
// rectangle, built at once. Each item lives in the leaf that contains its
// point; TryGetNearby answers the nearest item within the query point's own
// leaf only. A depth limit below 1 is taken as 1; one deeper than
// MAX_DEPTH_LIMIT is refused with an error line and leaves the tree empty
// (like a cleared one: Add logs, TryGetNearby answers false).
//
//   PointTree<Building> tree({0, 0}, {200, 200}, 4);
//   tree.Add(building, {12, -30});
//   engine::Ref<Building> nearest;
//   if (tree.TryGetNearby({10, -28}, nearest)) ...
template <class T>
class PointTree {
public:
    using Node = PointNode<T>;
    using Item = typename Node::Item;

    // (4^11 - 1) / 3 = 1,398,101 cells, about 150 bytes each.
    static constexpr int MAX_DEPTH_LIMIT = 11;

    PointTree(engine::Vector2 center, engine::Vector2 size, int depthLimit) {
        const int depth = depthLimit < 1 ? 1 : depthLimit;
        if (depth > MAX_DEPTH_LIMIT) {
            engine::Debug::LogError("[Velmora.Util.Quadtree.PointTree] 깊이 제한이 너무 커서 트리를 만들 수 없습니다. depthLimit: " +
                                    std::to_string(depthLimit) + " (cells: " +
                                    (depth <= 32 ? std::to_string(CellCount(depth)) : std::string("more than 2^64")) +
                                    ", max depthLimit: " + std::to_string(MAX_DEPTH_LIMIT) + ")");
            _rootNode = std::make_unique<Node>(center, size, 1, 1);
            _rootNode->Clear();
            return;
        }
        _rootNode = std::make_unique<Node>(center, size, 1, depth);
    }

    void Add(const Item& t, const engine::Vector2& pos) { _rootNode->Add(t, pos); }
    void Remove(const Item& t) { _rootNode->Remove(t); }
    // Takes the tree apart; build a new one to index again.
    void Clear() { _rootNode->Clear(); }
    bool TryGetNearby(const engine::Vector2& pos, Item& value) const { return _rootNode->TryGetNearby(pos, value); }

    const Node& Root() const { return *_rootNode; }

    // (4^depth - 1) / 3, the cells of a tree of that depth (depth at most 32).
    static std::uint64_t CellCount(int depth) {
        std::uint64_t count = 0, level = 1;
        for (int d = 0; d < depth; ++d, level *= 4) count += level;
        return count;
    }

private:
    std::unique_ptr<Node> _rootNode;
};

}  // namespace Velmora::Util::Quadtree
