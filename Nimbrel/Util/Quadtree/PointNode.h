#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Velmora::Util::Quadtree {

// How a tree holds and tells apart its items: scene objects and components by
// Ref and instance id (never reused), other items by value, so two items are
// the same entry only when they are the same object or equal values.
template <class T, bool = std::is_base_of_v<engine::Object, T>>
struct PointItem;

template <class T>
struct PointItem<T, true> {
    using Item = engine::Ref<T>;
    using Key = engine::InstanceId;
    static Key KeyOf(const Item& item) { return item.id(); }
    static bool IsMissing(const Item& item) { return item.id() == 0; }
    static bool Exists(const Item& item) { return item.get() != nullptr; }
};

template <class T>
struct PointItem<T, false> {
    using Item = T;
    using Key = T;
    static const Key& KeyOf(const Item& item) { return item; }
    static bool IsMissing(const Item&) { return false; }
    static bool Exists(const Item&) { return true; }
};

// One cell of a PointTree: an inner cell with four children (left bottom,
// right bottom, left top, right top) or a leaf holding items in the order
// they were added. Borders belong to the cell (the first child in that order
// wins a point on a shared border). A cleared cell has neither children nor
// items and stays empty.
template <class T>
class PointNode {
public:
    using Traits = PointItem<T>;
    using Item = typename Traits::Item;
    using Key = typename Traits::Key;

    struct Data {
        Item Target;
        engine::Vector2 Pos;
    };

    static constexpr int CHILD_NODE_SIZE = 4;

    PointNode(engine::Vector2 center, engine::Vector2 size, int depth, int depthLimit)
        : _depthSelf(depth),
          _depthLimit(depthLimit),
          _boundLeftBottom(center - size / 2.0f),
          _boundRightTop(center + size / 2.0f),
          _center(center),
          _size(size.x, size.y, 0.0f) {
        if (IsLastDepth()) {
            _dataSet.emplace();
        } else {
            CreateChildNodes();
        }
    }

    const engine::Vector2& Center() const { return _center; }
    const engine::Vector3& Size() const { return _size; }
    bool IsLastDepth() const { return _depthSelf == _depthLimit; }
    bool IsCleared() const { return !_dataSet && !_childNodes; }
    // The children (empty for a leaf or a cleared cell) and a leaf's items, for drawing and tests.
    const std::vector<PointNode>& ChildNodes() const { return _childNodes ? *_childNodes : NoChildren(); }
    const std::vector<Data>& Items() const { return _dataSet ? _dataSet->entries : NoItems(); }

    bool InBound(const engine::Vector2& pos) const {
        return _boundLeftBottom.x <= pos.x && pos.x <= _boundRightTop.x && _boundLeftBottom.y <= pos.y &&
               pos.y <= _boundRightTop.y;
    }

    // Stores the item in the leaf that contains pos (replacing the entry of the
    // same item there); logs and stores nothing when no cell takes it.
    void Add(const Item& t, const engine::Vector2& pos) {
        if (PointNode* leaf = Traits::IsMissing(t) ? nullptr : const_cast<PointNode*>(LeafAt(pos))) {
            leaf->_dataSet->Put(t, pos);
            return;
        }
        engine::Debug::LogError("[Velmora.Util.Quadtree.Node.Add] 정보를 추가하지 못했습니다. pos: " + pos.ToString());
    }

    // Removes the item from every leaf.
    void Remove(const Item& t) {
        if (Traits::IsMissing(t)) return;
        RemoveKey(Traits::KeyOf(t));
    }

    // The item nearest to pos among those in pos's own leaf (neighbouring
    // leaves are not looked at); the first added wins a tie. Items that were
    // destroyed are passed over.
    bool TryGetNearby(const engine::Vector2& pos, Item& value) const {
        value = Item{};
        const PointNode* node = LeafAt(pos);
        if (node == nullptr) return false;
        const Data* best = nullptr;
        float bestDistance = 0.0f;
        for (const Data& d : node->_dataSet->entries) {
            if (!Traits::Exists(d.Target)) continue;
            const float distance = (d.Pos - pos).sqrMagnitude();
            if (best == nullptr || distance < bestDistance) {
                best = &d;
                bestDistance = distance;
            }
        }
        if (best == nullptr) return false;
        value = best->Target;
        return true;
    }

    // The leaf for pos, reached through the first child in order that
    // contains it (a leaf answers itself); none when no child contains pos or
    // the cell was cleared.
    const PointNode* LeafAt(const engine::Vector2& pos) const {
        const PointNode* node = this;
        while (node->_childNodes) {
            const PointNode* next = nullptr;
            for (const PointNode& child : *node->_childNodes) {
                if (child.InBound(pos)) {
                    next = &child;
                    break;
                }
            }
            if (next == nullptr) return nullptr;
            node = next;
        }
        return node->_dataSet ? node : nullptr;
    }

    // Takes the whole cell apart; it stays empty from then on.
    void Clear() {
        if (_childNodes) {
            for (PointNode& child : *_childNodes) child.Clear();
            _childNodes.reset();
        }
        _dataSet.reset();
    }

private:
    // A leaf's items in insertion order, with an index by key.
    struct DataSet {
        std::vector<Data> entries;
        std::unordered_map<Key, std::size_t> index;

        void Put(const Item& t, const engine::Vector2& pos) {
            auto [it, added] = index.emplace(Traits::KeyOf(t), entries.size());
            if (added) {
                entries.push_back(Data{t, pos});
            } else {
                entries[it->second] = Data{t, pos};
            }
        }
        void Erase(const Key& key) {
            auto it = index.find(key);
            if (it == index.end()) return;
            const std::size_t at = it->second;
            index.erase(it);
            entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(at));
            for (std::size_t i = at; i < entries.size(); ++i) index[Traits::KeyOf(entries[i].Target)] = i;
        }
    };

    void CreateChildNodes() {
        if (_depthSelf >= _depthLimit) return;
        const float w = _size.x, h = _size.y;
        const engine::Vector2 half(w / 2.0f, h / 2.0f);
        _childNodes.emplace();
        _childNodes->reserve(CHILD_NODE_SIZE);
        const engine::Vector2 offsets[CHILD_NODE_SIZE] = {
            {-w / 4.0f, -h / 4.0f}, {+w / 4.0f, -h / 4.0f}, {-w / 4.0f, +h / 4.0f}, {+w / 4.0f, +h / 4.0f}};
        for (const engine::Vector2& offset : offsets) {
            _childNodes->emplace_back(_center + offset, half, _depthSelf + 1, _depthLimit);
        }
    }

    void RemoveKey(const Key& key) {
        if (_dataSet) _dataSet->Erase(key);
        if (_childNodes) {
            for (PointNode& child : *_childNodes) child.RemoveKey(key);
        }
    }

    static const std::vector<PointNode>& NoChildren() {
        static const std::vector<PointNode> none;
        return none;
    }
    static const std::vector<Data>& NoItems() {
        static const std::vector<Data> none;
        return none;
    }

    int _depthSelf;
    int _depthLimit;
    engine::Vector2 _boundLeftBottom;
    engine::Vector2 _boundRightTop;
    std::optional<DataSet> _dataSet;
    std::optional<std::vector<PointNode>> _childNodes;
    engine::Vector2 _center;
    engine::Vector3 _size;
};

}  // namespace Velmora::Util::Quadtree
