#pragma once
// Drives screens in tests as a user would: shows a controller or view in a fresh key window of the screen's
// size, finds views by class, text, tag or accessibility label, taps, drags, long-presses and types through
// the window's real event path with the virtual clock moving between touches, and saves PNG screenshots.
// Every test case starts with no windows (a per-case reset tears them down).

#include "UIKit/UIView.h"
#include "UIKit/UIWindow.h"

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

  // Views of class T in every visible window, front windows first, each tree in drawing order.
  template <class T = UIView>
  std::vector<T*> findAll(const std::function<bool(const T&)>& predicate = {}) const {
    std::vector<T*> found;
    forEachView([&](UIView& view) {
      if (auto* typed = dynamic_cast<T*>(&view); typed && (!predicate || predicate(*typed))) found.push_back(typed);
    });
    return found;
  }
  template <class T = UIView>
  T* find(const std::function<bool(const T&)>& predicate = {}) const {
    auto all = findAll<T>(predicate);
    return all.empty() ? nullptr : all.front();
  }
  // Visible views only: a view counts when neither it nor an ancestor is hidden or transparent.
  UIView* findByText(const QString& text) const;
  UIView* findByTextContaining(const QString& part) const;
  UIView* findByTag(qint64 tag) const;
  UIView* findByAccessibilityLabel(const QString& label) const;
  // Texts of every visible view that shows text, in drawing order (for failure messages and checks).
  QStringList visibleTexts() const;
  static bool isVisible(const UIView& view);

  // A tap at the centre of the view (in window coordinates), the clock moving 0.05 s between down and up.
  void tap(const UIView* view);
  void tap(const CGPoint& pointInWindow);
  void tapText(const QString& text);
  void drag(const CGPoint& from, const CGPoint& to, int steps = 10, double seconds = 0.3);
  void longPress(const CGPoint& pointInWindow, double seconds = 1.0);
  void longPress(const UIView* view, double seconds = 1.0);
  // Key input to the first responder; "\b" deletes backwards. False when nothing is first responder.
  bool type(const QString& text);

  // Touch steps for gestures of one's own (two fingers, uneven timing).
  std::shared_ptr<UITouch> touchDown(const CGPoint& pointInWindow);
  void touchMove(const std::shared_ptr<UITouch>& touch, const CGPoint& pointInWindow);
  void touchUp(const std::shared_ptr<UITouch>& touch);
  void touchCancel(const std::shared_ptr<UITouch>& touch);

  QImage screenshot() const;
  // A bare file name goes into $VORLA_SCREENSHOTS, else "screens/" under the working directory. Returns the
  // path written, or an empty string when writing failed.
  QString saveScreenshot(const QString& path) const;

private:
  void forEachView(const std::function<void(UIView&)>& visit) const;
  void send(const std::shared_ptr<UITouch>& touch, UITouchPhase phase);
  UIWindow& target() const;

  std::shared_ptr<UIWindow> window_;
};
