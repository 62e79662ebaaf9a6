#pragma once

namespace Velmora::Util {

class IPoolBase;

// An object that takes part in its pool's life. The pool sets OwnPool when it
// makes the object and clears it when the object leaves the pool or the pool
// itself goes away, so OwnPool never names a dead pool.
class IPoolObject {
public:
    virtual ~IPoolObject() = default;

    virtual IPoolBase* OwnPool() const = 0;
    virtual void SetOwnPool(IPoolBase* pool) = 0;

    virtual void OnGenerate() = 0;
    virtual void OnGet() = 0;
    virtual void OnReturn() = 0;
    virtual void OnTerminate() = 0;
};

}  // namespace Velmora::Util
