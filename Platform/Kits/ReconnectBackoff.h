#pragma once
// When a client of the messaging hub opens its connection again after it was lost or did not open (the messaging
// kit's connection and the push kit's channel): the delays double from the first up to the last, each drawn
// between kJitter of it and all of it, so that clients dropped together do not come back together. They start
// again from the first only after a connection that lasted kLasting seconds, or at a new start: a hub that accepts
// each connection and drops it at once is not asked again every second. On the main run loop's clock; main thread
// only.

#include "Foundation/Subscription.h"

#include <functional>
#include <optional>

class ReconnectBackoff {
public:
  static constexpr double kJitter = 0.8;
  static constexpr double kLasting = 30.0;

  ReconnectBackoff(double firstDelay, double lastDelay);
  ReconnectBackoff(const ReconnectBackoff&) = delete;
  ReconnectBackoff& operator=(const ReconnectBackoff&) = delete;

  // A new start: the first delay next, and no attempt waiting.
  void restart();
  // The connection opened now.
  void opened();
  // The connection was lost, or did not open: `attempt` runs after the next delay, in place of one waiting.
  void retry(std::function<void()> attempt);
  void cancel() { attempt_.reset(); }

private:
  double first_;
  double last_;
  double delay_ = first_;
  std::optional<double> openedAt_;
  Subscription attempt_;
};
