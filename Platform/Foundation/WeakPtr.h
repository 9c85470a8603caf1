#pragma once
// A weak handle on an object that is not owned by a shared_ptr (or not yet), handed out by its WeakPtrFactory.
// Single-thread: a handle may be copied and carried through any thread, but is dereferenced only on the thread
// that owns the object (the main thread), where it reads null once the owner has begun to be destroyed. Both are
// debug checks: reading a handle off the main thread, and dereferencing one that reads null.

#include "DebugCheck.h"

#include <memory>

template <class T>
class WeakPtrFactory;

template <class T>
class WeakPtr {
public:
  WeakPtr() = default;

  T* get() const {
    VL_DCHECK_MAIN_THREAD();
    return flag_ && *flag_ ? target_ : nullptr;
  }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return checked(); }
  T& operator*() const { return *checked(); }
  void reset() { *this = WeakPtr(); }

private:
  friend class WeakPtrFactory<T>;
  T* checked() const {
    T* target = get();
    VL_DCHECK(target != nullptr);
    return target;
  }
  WeakPtr(T* target, std::shared_ptr<const bool> flag) : target_(target), flag_(std::move(flag)) {}

  T* target_ = nullptr;
  std::shared_ptr<const bool> flag_;
};
