#pragma once
// A weak handle on an object that is not owned by a shared_ptr (or not yet), handed out by its WeakPtrFactory.
// Single-thread: a handle may be copied and carried through any thread, but is dereferenced only on the thread
// that owns the object (the main thread), where it reads null once the owner has begun to be destroyed.

#include <memory>

template <class T>
class WeakPtrFactory;

template <class T>
class WeakPtr {
public:
  WeakPtr() = default;

  T* get() const { return flag_ && *flag_ ? target_ : nullptr; }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  void reset() { *this = WeakPtr(); }

private:
  friend class WeakPtrFactory<T>;
  WeakPtr(T* target, std::shared_ptr<const bool> flag) : target_(target), flag_(std::move(flag)) {}

  T* target_ = nullptr;
  std::shared_ptr<const bool> flag_;
};
