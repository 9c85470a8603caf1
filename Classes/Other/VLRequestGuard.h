#pragma once
// The overlay a screen shows while it waits for the server: a spinner with a label over the screen's view. An
// answer ends it with stop(); when none came within the guard's seconds it hides itself and toasts kTimeOut.
// Ending the guard (stop, restart or destruction) cancels its time-out, so it never fires for a screen that
// has gone. Used by VLRequest's guard(); a screen whose one overlay spans several requests holds one itself.
//
//   guard_.start(view(), QStringLiteral("登录中..."));   // ... and on the answer: guard_.stop();

#include "Foundation/Subscription.h"

#include <QString>
#include <functional>
#include <memory>

class ProgressHUD;
class UIView;

class VLRequestGuard {
public:
  static constexpr double kSeconds = 8.0;
  static inline const QString kTimeOut = QStringLiteral("请求超时,请检查你的网络状态");

  VLRequestGuard() = default;
  VLRequestGuard(const VLRequestGuard&) = delete;
  VLRequestGuard& operator=(const VLRequestGuard&) = delete;
  ~VLRequestGuard();

  // Does nothing while already running. `timedOut` runs after the time-out toast.
  void start(const std::shared_ptr<UIView>& view, const QString& label, double seconds = kSeconds,
             std::function<void()> timedOut = {});
  void stop();
  bool isRunning() const { return timeout_.isActive(); }

private:
  void timeOut();

  std::weak_ptr<UIView> view_;
  std::shared_ptr<ProgressHUD> hud_;
  std::function<void()> timedOut_;
  Subscription timeout_;
};
