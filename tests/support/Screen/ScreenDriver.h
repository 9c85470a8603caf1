#pragma once
// Drives screens in tests as a user would: shows a controller or view in a fresh key window of the screen's
// size, finds views by class, text, tag or accessibility label, taps, drags, long-presses and types through
// the window's real event path with the virtual clock moving between touches, and saves PNG screenshots.
// Every test case starts with no windows (a per-case reset tears them down).

#include "UIKit/UIView.h"
#include "UIKit/UIWindow.h"
#include "UIKit/UserInput.h"

#include <QImage>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class UIViewController;

class ScreenDriver {
public:
  ScreenDriver();
  ScreenDriver(const ScreenDriver&) = delete;
  ScreenDriver& operator=(const ScreenDriver&) = delete;

  std::shared_ptr<UIWindow> window() const { return window_; }

  // As the root view controller of the key window; appearance callbacks run and layout is done.
  void show(const std::shared_ptr<UIViewController>& controller);
  // Added to the key window (its frame kept; a view without a size fills the window).
  void show(const std::shared_ptr<UIView>& view);
  // Lets timers, layout passes and main-queue work run.
  void runFor(double seconds);

  // Finding and input as a user gives it (UserInput), with this driver's window taking touches while no window
  // is key.
  template <class T = UIView>
  std::vector<T*> findAll(const std::function<bool(const T&)>& predicate = {}) const {
    return UserInput::findAll<T>(predicate);
  }
  template <class T = UIView>
  T* find(const std::function<bool(const T&)>& predicate = {}) const {
    return UserInput::find<T>(predicate);
  }
  UIView* findByText(const QString& text) const { return UserInput::findByText(text); }
  UIView* findByTextContaining(const QString& part) const { return UserInput::findByTextContaining(part); }
  UIView* findByTag(qint64 tag) const { return UserInput::findByTag(tag); }
  UIView* findByAccessibilityLabel(const QString& label) const { return UserInput::findByAccessibilityLabel(label); }
  QStringList visibleTexts() const { return UserInput::visibleTexts(); }
  static bool isVisible(const UIView& view) { return UserInput::isVisible(view); }

  void tap(const UIView* view) { input_.tap(view); }
  void tap(const CGPoint& pointInWindow) { input_.tap(pointInWindow); }
  void tapText(const QString& text) { input_.tap(findByText(text)); }
  void drag(const CGPoint& from, const CGPoint& to, int steps = 10, double seconds = 0.3) {
    input_.drag(from, to, steps, seconds);
  }
  void longPress(const CGPoint& pointInWindow, double seconds = 1.0) { input_.longPress(pointInWindow, seconds); }
  void longPress(const UIView* view, double seconds = 1.0) { input_.longPress(view, seconds); }
  bool type(const QString& text) { return UserInput::type(text); }

  std::shared_ptr<UITouch> touchDown(const CGPoint& pointInWindow) { return input_.touchDown(pointInWindow); }
  void touchMove(const std::shared_ptr<UITouch>& touch, const CGPoint& pointInWindow) {
    input_.touchMove(touch, pointInWindow);
  }
  void touchUp(const std::shared_ptr<UITouch>& touch) { input_.touchUp(touch); }
  void touchCancel(const std::shared_ptr<UITouch>& touch) { input_.touchCancel(touch); }

  QImage screenshot() const;
  // A bare file name goes into $VORLA_SCREENSHOTS, else "screens/" under the working directory. Returns the
  // path written, or an empty string when writing failed.
  QString saveScreenshot(const QString& path) const;

private:
  std::shared_ptr<UIWindow> window_;
  UserInput input_{window_};
};
