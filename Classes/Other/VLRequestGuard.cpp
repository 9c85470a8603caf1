/*
 * Pairs a spinner with a main-loop timer: start() sets both up, and stop() or the timer takes both
 * down.
 */
#include "VLRequestGuard.h"

#include "VLToast.h"

#include "Foundation/RunLoop.h"
#include "UIKit/ProgressHUD.h"

VLRequestGuard::~VLRequestGuard() { stop(); }

void VLRequestGuard::start(const std::shared_ptr<UIView>& view, const QString& label, double seconds,
                           std::function<void()> timedOut) {
  if (isRunning()) return;
  view_ = view;
  timedOut_ = std::move(timedOut);
  // The time-out is held by the guard: it cannot run once the guard is gone.
  timeout_ = RunLoop::main().schedule(seconds, TimerModes::Default, [this] { timeOut(); });
  // Without a view the time-out is still armed; only the spinner is left out.
  if (!view) return;
  hud_ = ProgressHUD::showHUDAddedTo(view, true);
  hud_->setLabelText(label);
  hud_->setRemoveFromSuperViewOnHide(true);
}

void VLRequestGuard::stop() {
  timeout_.reset();
  timedOut_ = nullptr;
  if (auto hud = std::exchange(hud_, nullptr)) hud->hide(true);
}

void VLRequestGuard::timeOut() {
  // stop() clears timedOut_, so the callback is moved out first. It runs last, with the guard idle
  // again.
  auto timedOut = std::move(timedOut_);
  stop();
  VLToast::show(view_.lock(), kTimeOut);
  if (timedOut) timedOut();
}
