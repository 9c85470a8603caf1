#pragma once
// An observer registration that ends itself: destroying or resetting the subscription unregisters the callback,
// so a screen keeps its subscriptions as members and writes no "remove observer" destructor. Move-only; an empty
// (default-constructed or moved-from) subscription does nothing. Unsubscribing after the source is gone is safe:
// sources hand out subscriptions that hold them weakly. Ended on the main thread only, like the sources (a debug
// check).

#include <functional>

class [[nodiscard]] Subscription {
public:
  using Unsubscribe = std::function<void()>;

  Subscription() = default;
  explicit Subscription(Unsubscribe unsubscribe);
  ~Subscription();
  Subscription(Subscription&& other) noexcept;
  Subscription& operator=(Subscription&& other) noexcept;
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;

  // Unregisters now; the subscription is empty afterwards.
  void reset();
  bool isActive() const { return bool(unsubscribe_); }

private:
  Unsubscribe unsubscribe_;
};
