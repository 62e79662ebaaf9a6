#pragma once

#include <memory>

#include "Nimbrel/Util/Repository/ObjectPool.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Velmora::UI {

// A scene component that keeps an object pool of T1 copies, tagged with a T2.
// Init makes `_createCount` copies of the template under `_parent` (or under
// the pool itself) and then forgets the template.
template <class T1, class T2>
class BaseObjectPool : public engine::Behaviour {
    ENGINE_CLASS(BaseObjectPool, engine::Behaviour)
public:
    // Once; later calls do nothing.
    virtual void Init() {
        if (_isInit) return;
        if (!_prefabTarget) {
            engine::Debug::LogError("BaseObjectPool Init Error, _prefabTarget is null");
            return;
        }
        if (!_parent) _parent = transform();
        _pool = std::make_unique<Util::ObjectPool<T1>>(
            _prefabTarget, _parent, [this](T1* copy) { OnCreated(copy); }, _createCount);
        OnInit();
        _prefabTarget = {};
        _isInit = true;
    }
    // Destroys every copy, handed out or not.
    void Release() {
        _parent = {};
        if (_pool) _pool->Clear(false);
        _pool.reset();
    }

    virtual void SetPrefabTarget() {}
    void SetPrefabTarget(T1* prefab) { _prefabTarget = prefab; }
    void SetParent(engine::Transform* parent) { _parent = parent; }
    void SetCapacity(int count) { _createCount = count; }
    void SetEnumType(T2 type) { _enumType = type; }
    T2 EumType() const { return _enumType; }
    bool IsInit() const { return _isInit; }

    // None (after logging) when the pool was never made.
    T1* Get() {
        if (!_pool) {
            engine::Debug::LogError("_pool is null");
            return nullptr;
        }
        return _pool->Get(true).get();
    }
    void Return(T1* module) {
        if (_pool) _pool->Return(module);
    }
    void ReturnAll() {
        if (_pool) _pool->ReturnAll();
    }

    void VisitOwnFields(engine::FieldVisitor& v) {
        engine::Field(v, "_prefabTarget", _prefabTarget);
        engine::Field(v, "_parent", _parent);
        engine::Field(v, "_createCount", _createCount);
        engine::Field(v, "_enumType", _enumType);
    }

protected:
    BaseObjectPool() = default;
    ~BaseObjectPool() override = default;

    void OnDestroy() override { Release(); }

    // After the first copies are made.
    virtual void OnInit() = 0;
    // Every copy, as it is made (the first ones before OnInit).
    virtual void OnCreated(T1* /*copy*/) {}

    Util::ObjectPool<T1>* Pool() const { return _pool.get(); }

    engine::Ref<T1> _prefabTarget;
    engine::Ref<engine::Transform> _parent;
    int _createCount = 0;
    bool _isInit = false;
    T2 _enumType{};
    std::unique_ptr<Util::ObjectPool<T1>> _pool;
};

}  // namespace Velmora::UI
