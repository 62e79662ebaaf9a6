#pragma once

#include <memory>

namespace Ostrel::Common {

template <class T = void>
class ManagerBase;

// The non-generic base of every service: an initialised flag and the
// set-up/tear-down pair. A failed set-up is attempted again on the next use,
// so OnInit must be safe to repeat.
template <>
class ManagerBase<void> {
public:
    virtual ~ManagerBase() = default;

    virtual void InitInstance() {
        if (!_isInited && OnInit()) _isInited = true;
    }
    virtual void ReleaseInstance() {
        OnRelease();
        _isInited = false;
    }
    bool IsInited() const { return _isInited; }

protected:
    virtual bool OnInit() = 0;
    virtual void OnRelease() = 0;

    bool _isInited = false;
};

// A lazily created service singleton: one instance of T per process, kept
// after Release so that a later Init sets it up again.
template <class T>
class ManagerBase : public ManagerBase<void> {
public:
    static void Init() {
        if (!_instance) _instance.reset(new T());
        _instance->InitInstance();
    }
    static void Release() {
        if (_instance) _instance->ReleaseInstance();
    }
    // The instance if it was ever created (without initialising it).
    static T* PeekInstance() { return _instance.get(); }

protected:
    static T& _Instance() {
        Init();
        return *_instance;
    }

private:
    static inline std::unique_ptr<T> _instance;
};

}  // namespace Ostrel::Common
