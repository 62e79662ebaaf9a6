#pragma once

#include <algorithm>
#include <iterator>
#include <cstdint>
#include <exception>
#include <functional>
#include <list>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Nimbrel/Util/Repository/IPoolBase.h"
#include "Nimbrel/Util/Repository/IPoolObject.h"
#include "Nimbrel/Util/Repository/PoolItem.h"
#include "engine/core/Debug.h"

namespace Velmora::Util {

// A bounded pool of reusable objects made from an origin by a generator and
// destroyed by a terminator. Objects handed out are the actives (walked in the
// order they were handed out), objects waiting are the inactives (the last one
// is handed out first). Objects are known by identity (PoolItem.h).
//
// The first `capacity` objects are made on the pool's first use (any member),
// once the whole pool object exists: a base constructor cannot reach the
// derived class's hooks, and this way every creation hook (OnGenerate,
// OnReturn) runs in the most derived class.
//
// Hooks may use the pool again: ReturnAll, Clear and Resize walk a copy of
// what they work on and skip objects that a hook already took away.
template <class T>
class PoolBase : public IPoolBase {
public:
    using Traits = PoolItemTraits<T>;
    using Item = typename Traits::Handle;
    using Key = typename Traits::Key;
    using Generator = std::function<Item(const Item& origin)>;
    using Terminator = std::function<void(const Item& item)>;

    static constexpr int Limit = 2147483591;

    // Throws std::invalid_argument without a generator or terminator, and
    // std::out_of_range for a negative capacity.
    PoolBase(Item origin, Generator generator, Terminator terminator, int capacity);
    // Objects still out forget this pool (their OwnPool is cleared).
    ~PoolBase() override;
    PoolBase(const PoolBase&) = delete;
    PoolBase& operator=(const PoolBase&) = delete;

    const Item& Origin() const { return origin_; }
    int Capacity() const { return Filled().capacity_; }
    int Count() const { return ActiveCount() + InactiveCount(); }
    int ActiveCount() const { return static_cast<int>(Filled().activeList_.size()); }
    int InactiveCount() const { return static_cast<int>(Filled().inactives_.size()); }
    int AvailableCount() const { return Capacity() - ActiveCount(); }
    int EmptyCount() const { return Capacity() - Count(); }

    // The most recently returned inactive object, or a new one when there is
    // room (growing the capacity by one first when allowed); none when the
    // pool is exhausted. Inactive copies that were destroyed meanwhile (with
    // their parent, say) are dropped on the way.
    Item Get(bool increaseCapacity);

    // Nothing for none, for an object that is not active, or one of another pool.
    void Return(const Item& item) { ReturnKey(KeyOfItem(item)); }
    void Return(T* item) { ReturnKey(KeyOfPointer(item)); }
    void Return(const AnyItem& item) override { ReturnKey(Traits::KeyOf(item)); }
    // Returns every active object, in the order they were handed out.
    void ReturnAll();

    // Takes the object out of the pool and destroys it; an active one is
    // returned first. Nothing for an object the pool does not hold.
    void Terminate(const Item& item) { TerminateKey(KeyOfItem(item)); }
    void Terminate(T* item) { TerminateKey(KeyOfPointer(item)); }
    void Terminate(const AnyItem& item) override { TerminateKey(Traits::KeyOf(item)); }

    bool Contains(const Item& item) { return ContainsKey(KeyOfItem(item)); }
    bool Contains(T* item) { return ContainsKey(KeyOfPointer(item)); }
    bool Contains(const AnyItem& item) override { return ContainsKey(Traits::KeyOf(item)); }

    // Makes `count` inactive objects when there is room for all of them
    // (growing the capacity first when allowed); failed creations are skipped.
    void Prepare(int count, bool increaseCapacity);

    // A negative capacity throws std::out_of_range; one above Limit is logged
    // and ignored; one below the active count is ignored. Shrinking destroys
    // inactive objects from the end of the list until Count fits the new
    // capacity.
    virtual void Resize(std::int64_t capacity, bool trimExcess);
    // Returns and destroys the actives, then destroys the inactives. Capacity stays.
    virtual void Clear(bool trimExcess);

    // Sorts the inactives (stable), which decides what Get hands out next.
    void SortInactives(const std::function<bool(const Item&, const Item&)>& less);

    const std::list<Item>& GetActives() const { return Filled().activeList_; }
    const std::vector<Item>& GetInactives() const { return Filled().inactives_; }
    std::vector<Item> CloneActives() const {
        const auto& a = GetActives();
        return std::vector<Item>(a.begin(), a.end());
    }
    std::vector<Item> CloneInactives() const { return GetInactives(); }

protected:
    virtual void OnGenerate(const Item& /*item*/) {}
    virtual void OnGet(const Item& /*item*/) {}
    virtual void OnReturn(const Item& /*item*/) {}
    virtual void OnTerminate(const Item& /*item*/) {}

    void TrimExcess();

    // 4 below 4, else the smallest power of two not below count, at most Limit.
    static int GetOptimalCapacity(std::int64_t count);
    // Only a missing reference: a destroyed object that is still referenced is not "true null".
    static bool IsTrueNull(const Item& obj) { return Traits::IsMissing(obj); }

private:
    using ActiveList = std::list<Item>;

    // The pool with its first objects made.
    const PoolBase& Filled() const {
        if (pendingFill_ > 0) const_cast<PoolBase*>(this)->FillPending();
        return *this;
    }
    void FillPending() {
        const int count = pendingFill_;
        pendingFill_ = 0;
        Prepare(count, true);
    }

    std::optional<Key> KeyOfItem(const Item& item) const {
        if (Traits::IsMissing(item)) return std::nullopt;
        return Traits::KeyOf(item);
    }
    std::optional<Key> KeyOfPointer(T* item) const {
        if (item == nullptr) return std::nullopt;
        if constexpr (std::is_base_of_v<engine::Object, T>) {
            return item->GetInstanceID();
        } else {
            return static_cast<const void*>(item);
        }
    }

    bool IsActive(const Key& key) const { return activeIndex_.count(key) != 0; }
    typename std::vector<Item>::iterator FindInactive(const Key& key) {
        return std::find_if(inactives_.begin(), inactives_.end(),
                            [&](const Item& i) { return Traits::KeyOf(i) == key; });
    }
    void AddActive(const Item& item) {
        activeList_.push_back(item);
        activeIndex_.emplace(Traits::KeyOf(item), std::prev(activeList_.end()));
    }
    // Removes an active object and hands it back; false when it is not active.
    bool TakeActive(const Key& key, Item& out) {
        auto it = activeIndex_.find(key);
        if (it == activeIndex_.end()) return false;
        out = std::move(*it->second);
        activeList_.erase(it->second);
        activeIndex_.erase(it);
        return true;
    }

    void ReturnKey(const std::optional<Key>& key);
    void TerminateKey(const std::optional<Key>& key);
    bool ContainsKey(const std::optional<Key>& key) {
        if (!key) return false;
        Filled();
        return IsActive(*key) || FindInactive(*key) != inactives_.end();
    }

    bool TryGenerate(Item& out);
    void GenerateEvent(const Item& item);
    void GetEvent(const Item& item);
    void ReturnEvent(const Item& item);
    void TerminateEvent(const Item& item);
    void SetCapacity(std::int64_t capacity);

    Item origin_;
    Generator generator_;
    Terminator terminator_;
    int capacity_ = 0;
    int pendingFill_ = 0;
    ActiveList activeList_;
    std::unordered_map<Key, typename ActiveList::iterator> activeIndex_;
    std::vector<Item> inactives_;
};

template <class T>
PoolBase<T>::PoolBase(Item origin, Generator generator, Terminator terminator, int capacity) {
    if (!generator) throw std::invalid_argument("PoolBase : generator is null");
    if (!terminator) throw std::invalid_argument("PoolBase : terminator is null");
    origin_ = std::move(origin);
    generator_ = std::move(generator);
    terminator_ = std::move(terminator);
    if (capacity < 0) throw std::out_of_range("PoolBase.Resize : capacity must not be negative (capacity)");
    SetCapacity(capacity);
    if (capacity_ == capacity) pendingFill_ = capacity;
}

template <class T>
PoolBase<T>::~PoolBase() {
    auto forget = [this](const Item& item) {
        if (IPoolObject* po = AsPoolObject(Traits::Get(item)); po != nullptr && po->OwnPool() == this) {
            po->SetOwnPool(nullptr);
        }
    };
    for (const Item& item : activeList_) forget(item);
    for (const Item& item : inactives_) forget(item);
}

template <class T>
typename PoolBase<T>::Item PoolBase<T>::Get(bool increaseCapacity) {
    Filled();
    while (!inactives_.empty()) {
        Item item = std::move(inactives_.back());
        inactives_.pop_back();
        if (!Traits::Exists(item)) continue;
        AddActive(item);
        GetEvent(item);
        return item;
    }
    if (increaseCapacity && EmptyCount() < 1) Resize(std::int64_t{capacity_} + 1, false);
    if (EmptyCount() <= 0) return Item{};
    Item item;
    if (!TryGenerate(item)) return Item{};
    AddActive(item);
    GetEvent(item);
    return item;
}

template <class T>
void PoolBase<T>::ReturnKey(const std::optional<Key>& key) {
    if (!key) return;
    Filled();
    Item item;
    if (!TakeActive(*key, item)) return;
    ReturnEvent(item);
    inactives_.push_back(std::move(item));
}

template <class T>
void PoolBase<T>::ReturnAll() {
    Filled();
    const std::vector<Item> snapshot(activeList_.begin(), activeList_.end());
    for (const Item& item : snapshot) ReturnKey(Traits::KeyOf(item));
}

template <class T>
void PoolBase<T>::TerminateKey(const std::optional<Key>& key) {
    if (!key) return;
    Filled();
    Item item;
    if (TakeActive(*key, item)) {
        ReturnEvent(item);
    } else {
        auto it = FindInactive(*key);
        if (it == inactives_.end()) return;
        item = std::move(*it);
        inactives_.erase(it);
    }
    TerminateEvent(item);
}

template <class T>
void PoolBase<T>::Prepare(int count, bool increaseCapacity) {
    Filled();
    if (count <= 0) return;
    if (increaseCapacity && EmptyCount() < count) Resize(std::int64_t{capacity_} + count, false);
    if (EmptyCount() < count) return;
    inactives_.reserve(static_cast<std::size_t>(GetOptimalCapacity(std::int64_t(inactives_.size()) + count)));
    for (int i = 0; i < count && EmptyCount() > 0; ++i) {
        Item item;
        if (!TryGenerate(item)) continue;
        ReturnEvent(item);
        inactives_.push_back(std::move(item));
    }
}

template <class T>
void PoolBase<T>::SetCapacity(std::int64_t capacity) {
    if (capacity > Limit) {
        engine::Debug::Log("Resize : capacity greater than Limit(" + std::to_string(capacity) + "/" +
                           std::to_string(Limit) + ")");
        return;
    }
    capacity_ = static_cast<int>(capacity);
}

template <class T>
void PoolBase<T>::Resize(std::int64_t capacity, bool trimExcess) {
    Filled();
    if (capacity < 0) throw std::out_of_range("PoolBase.Resize : capacity must not be negative (capacity)");
    if (capacity == capacity_) return;
    if (capacity > Limit) {
        SetCapacity(capacity);  // logs and keeps the capacity
        return;
    }
    if (capacity < ActiveCount()) return;
    const bool shrinking = capacity < capacity_;
    SetCapacity(capacity);
    if (!shrinking) return;
    const std::int64_t surplus = std::int64_t{Count()} - capacity;
    if (surplus > 0) {
        const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(surplus), inactives_.size());
        std::vector<Item> surplusItems(std::make_move_iterator(inactives_.end() - std::ptrdiff_t(n)),
                                       std::make_move_iterator(inactives_.end()));
        inactives_.resize(inactives_.size() - n);
        // From the end of the list backwards.
        for (auto it = surplusItems.rbegin(); it != surplusItems.rend(); ++it) TerminateEvent(*it);
    }
    if (trimExcess) TrimExcess();
}

template <class T>
void PoolBase<T>::Clear(bool trimExcess) {
    Filled();
    const std::vector<Item> actives(activeList_.begin(), activeList_.end());
    for (const Item& snapshot : actives) {
        Item item;
        if (!TakeActive(Traits::KeyOf(snapshot), item)) continue;
        ReturnEvent(item);
        TerminateEvent(item);
    }
    std::vector<Item> inactives;
    inactives.swap(inactives_);
    for (const Item& item : inactives) TerminateEvent(item);
    if (trimExcess) TrimExcess();
}

template <class T>
void PoolBase<T>::SortInactives(const std::function<bool(const Item&, const Item&)>& less) {
    Filled();
    if (less) std::stable_sort(inactives_.begin(), inactives_.end(), less);
}

template <class T>
void PoolBase<T>::TrimExcess() {
    activeIndex_.rehash(0);
    const auto wanted = static_cast<std::size_t>(GetOptimalCapacity(std::int64_t(inactives_.size())));
    if (inactives_.capacity() != wanted) {
        std::vector<Item> resized;
        resized.reserve(wanted);
        std::move(inactives_.begin(), inactives_.end(), std::back_inserter(resized));
        inactives_.swap(resized);
    }
}

template <class T>
int PoolBase<T>::GetOptimalCapacity(std::int64_t count) {
    if (count < 4) return 4;
    if (count >= Limit) return Limit;
    std::int64_t size = 4;
    while (size < count) size *= 2;
    return static_cast<int>(std::min<std::int64_t>(size, Limit));
}

template <class T>
bool PoolBase<T>::TryGenerate(Item& out) {
    Item made;
    try {
        made = generator_(origin_);
    } catch (...) {
        engine::Debug::LogException(std::current_exception());
        return false;
    }
    if (!Traits::Exists(made)) return false;
    try {
        GenerateEvent(made);
    } catch (...) {
        engine::Debug::LogException(std::current_exception());
        TerminateEvent(made);
        return false;
    }
    out = std::move(made);
    return true;
}

template <class T>
void PoolBase<T>::GenerateEvent(const Item& item) {
    if (IPoolObject* po = AsPoolObject(Traits::Get(item))) po->SetOwnPool(this);
    OnGenerate(item);
    if (IPoolObject* po = AsPoolObject(Traits::Get(item))) po->OnGenerate();
}

template <class T>
void PoolBase<T>::GetEvent(const Item& item) {
    OnGet(item);
    if (IPoolObject* po = AsPoolObject(Traits::Get(item))) po->OnGet();
}

template <class T>
void PoolBase<T>::ReturnEvent(const Item& item) {
    OnReturn(item);
    if (IPoolObject* po = AsPoolObject(Traits::Get(item))) po->OnReturn();
}

template <class T>
void PoolBase<T>::TerminateEvent(const Item& item) {
    try {
        OnTerminate(item);
        if (IPoolObject* po = AsPoolObject(Traits::Get(item))) po->OnTerminate();
    } catch (...) {
        engine::Debug::LogException(std::current_exception());
    }
    // The object has left the pool whatever its hook did.
    if (IPoolObject* po = AsPoolObject(Traits::Get(item)); po != nullptr && po->OwnPool() == this) {
        po->SetOwnPool(nullptr);
    }
    try {
        terminator_(item);
    } catch (...) {
        engine::Debug::LogException(std::current_exception());
    }
}

}  // namespace Velmora::Util
