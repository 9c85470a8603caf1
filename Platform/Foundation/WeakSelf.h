#pragma once
// The one way an object owned by a shared_ptr takes a handle on itself, typed as its own class (no downcast at
// the call site): `weakSelf(this)` for callbacks that must not keep it alive, `sharedSelf(this)` to keep it
// alive across a call that may drop the last outside owner. The class must derive (directly or through a base
// such as UIResponder) from std::enable_shared_from_this.
//
//   timer_ = schedule(delay, [weak = weakSelf(this)] { if (auto self = weak.lock()) self->tick(); });
//
// weakSelf gives an empty handle while the object is not yet (or no longer) owned, e.g. in its constructor or
// destructor; objects that need handles then use a WeakPtrFactory.

#include <memory>

template <class T>
std::shared_ptr<T> sharedSelf(T* self) {
  return std::static_pointer_cast<T>(self->shared_from_this());
}

template <class T>
std::weak_ptr<T> weakSelf(T* self) {
  return std::static_pointer_cast<T>(self->weak_from_this().lock());
}
