#include "Kits/ReconnectBackoff.h"

#include "Foundation/RunLoop.h"

#include <QRandomGenerator>
#include <algorithm>
#include <utility>

ReconnectBackoff::ReconnectBackoff(double firstDelay, double lastDelay) : first_(firstDelay), last_(lastDelay) {}

void ReconnectBackoff::restart() {
  attempt_.reset();
  delay_ = first_;
  openedAt_.reset();
}

void ReconnectBackoff::opened() { openedAt_ = RunLoop::main().now(); }

void ReconnectBackoff::retry(std::function<void()> attempt) {
  if (openedAt_ && RunLoop::main().now() - *openedAt_ >= kLasting) delay_ = first_;
  openedAt_.reset();
  const double jitter = kJitter + (1 - kJitter) * QRandomGenerator::global()->generateDouble();
  const double delay = delay_ * jitter;
  delay_ = std::min(delay_ * 2, last_);
  // An open that the attempt's own answer reports after the loss (the answers come a turn later) lasted nothing.
  attempt_ = RunLoop::main().schedule(delay, TimerModes::Common, [this, attempt = std::move(attempt)] {
    openedAt_.reset();
    attempt();
  });
}
