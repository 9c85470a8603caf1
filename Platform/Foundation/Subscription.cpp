/*
 * Holds a callable that reset, the destructor or an assignment over it runs at most once.
 */
#include "Subscription.h"

#include "DebugCheck.h"

#include <utility>

Subscription::Subscription(Unsubscribe unsubscribe) : unsubscribe_(std::move(unsubscribe)) {}

Subscription::~Subscription() { reset(); }

// A moved-from std::function has an unspecified value, so the source is emptied explicitly;
// otherwise both objects could unregister.
Subscription::Subscription(Subscription&& other) noexcept : unsubscribe_(std::exchange(other.unsubscribe_, {})) {}

Subscription& Subscription::operator=(Subscription&& other) noexcept {
  if (this != &other) {
    reset();
    unsubscribe_ = std::exchange(other.unsubscribe_, {});
  }
  return *this;
}

void Subscription::reset() {
  // Taken out first: unregistering may destroy the callback that owns this subscription.
  if (auto unsubscribe = std::exchange(unsubscribe_, {})) {
    VL_DCHECK_MAIN_THREAD();
    unsubscribe();
  }
}
