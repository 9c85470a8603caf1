/*
 * Keeps callbacks in a list while a flag is on and runs them in arrival order once it goes off.
 * Flag and list are settled before the kept work runs, so that work may call back in.
 */
#include "WorkHold.h"

#include "RunLoop.h"

#include <utility>

void WorkHold::hold(double boundSeconds) {
  if (std::exchange(held_, true)) return;
  if (boundSeconds > 0) bound_ = RunLoop::main().schedule(boundSeconds, TimerModes::Common, [this] { release(); });
}

void WorkHold::add(std::function<void()> work, std::function<bool()> ready) {
  if (!work) return;
  if (held_) return kept_.append({std::move(work), std::move(ready)});
  work();
}

void WorkHold::release() {
  if (!std::exchange(held_, false)) return;
  bound_.reset();
  run(std::exchange(kept_, {}));
}

void WorkHold::releaseReady() {
  if (!held_) return;
  QList<Kept> ready;
  QList<Kept> still;
  for (auto& kept : std::exchange(kept_, {})) (!kept.ready || kept.ready() ? ready : still).append(std::move(kept));
  kept_ = std::move(still);
  if (kept_.isEmpty()) {
    held_ = false;
    bound_.reset();
  }
  run(std::move(ready));
}

void WorkHold::clear() {
  held_ = false;
  bound_.reset();
  kept_.clear();
}

// Takes the list by value, so work that adds to or clears kept_ cannot disturb this loop.
void WorkHold::run(QList<Kept> work) {
  for (auto& kept : work) {
    if (release_ == Release::OnNextTurn) RunLoop::main().post(std::move(kept.work));
    else kept.work();
  }
}
