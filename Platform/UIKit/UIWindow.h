#pragma once
// The root of a view tree on the screen. The key window receives touches (sendEvent: hit test, gesture
// recognizers first, then the view) and hosts the root view controller's view. Visible windows are kept by the
// window list, as the application keeps them on the phone; tests tear them down with resetAll.

#include "UITouch.h"
#include "UIView.h"

#include <memory>
#include <vector>

class UIViewController;

using UIWindowLevel = double;
inline constexpr UIWindowLevel UIWindowLevelNormal = 0;
inline constexpr UIWindowLevel UIWindowLevelStatusBar = 1000;
inline constexpr UIWindowLevel UIWindowLevelAlert = 2000;

class UIWindow : public UIView {
public:
  // The screen's bounds unless given.
  explicit UIWindow(const CGRect& frame);
  UIWindow();
  ~UIWindow() override;

  static std::shared_ptr<UIWindow> keyWindow();
  // Visible windows, lowest level first.
  static std::vector<std::shared_ptr<UIWindow>> windows();
  // Hides and drops every window (tests, between cases).
  static void resetAll();

  void makeKeyAndVisible();
  void makeKeyWindow();
  bool isKeyWindow() const;
  UIWindowLevel windowLevel() const { return windowLevel_; }
  void setWindowLevel(UIWindowLevel level) { windowLevel_ = level; }

  std::shared_ptr<UIViewController> rootViewController() const { return rootViewController_; }
  // Installs the controller's view filling the window; it appears at once when the window is visible.
  virtual void setRootViewController(const std::shared_ptr<UIViewController>& controller);

  // Touch dispatch. Touches in the event carry window coordinates; the window sets their view on began.
  virtual void sendEvent(UIEvent& event);
  // Delivers held touchesBegan once no recognizer that delays them can still recognize; during an event, once every
  // recognizer has taken the phase that let them go.
  static void flushDelayedTouches();

  // Coalesces layout requests into one pass on the next turn of the run loop.
  void scheduleLayoutPass();

  // Next after the window: the application, once it exists.
  static UIResponder*& applicationResponder();

  // UIView:
  UIResponder* nextResponder() const override { return applicationResponder(); }
  QString className() const override { return QStringLiteral("UIWindow"); }

private:
  void deliverToViews(UITouchPhase phase, const UITouchList& touches, UIEvent* event);

  UIWindowLevel windowLevel_ = UIWindowLevelNormal;
  std::shared_ptr<UIViewController> rootViewController_;
  bool layoutScheduled_ = false;
};
