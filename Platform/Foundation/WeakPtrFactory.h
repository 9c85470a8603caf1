#pragma once
// Hands out WeakPtr handles on its owner. Declare it as the LAST member of the owning class: members are
// destroyed in reverse order, so the handles read null before any other member goes, and a callback that runs
// while the owner is being torn down finds nothing rather than a half-destroyed object. For objects owned by a
// shared_ptr once built, prefer weakSelf (WeakSelf.h): locking that keeps the object alive while it is used.

#include "WeakPtr.h"

template <class T>
class WeakPtrFactory {
public:
  explicit WeakPtrFactory(T* owner) : owner_(owner) {}
  ~WeakPtrFactory() { invalidateWeakPtrs(); }
  WeakPtrFactory(const WeakPtrFactory&) = delete;
  WeakPtrFactory& operator=(const WeakPtrFactory&) = delete;

  WeakPtr<T> weakPtr() const { return WeakPtr<T>(owner_, flag_); }
  // Every handle given so far reads null; later ones are valid again.
  void invalidateWeakPtrs() {
    *flag_ = false;
    flag_ = std::make_shared<bool>(true);
  }

private:
  T* owner_;
  std::shared_ptr<bool> flag_ = std::make_shared<bool>(true);
};
