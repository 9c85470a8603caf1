#pragma once
// Input as a user gives it, and the views a user sees: finds views of every visible window by class, text, tag or
// accessibility label, and taps, drags, long-presses and types through the windows' real event path with the
// run loop's clock moving between touches. Touches go to the key window, or to `fallback` while none is key.
// The test screen driver and the demo's picture tour both drive screens through it.
//
//   UserInput input;
//   input.tap(input.findByText(QStringLiteral("登录")));
//   input.longPress(cell, 1.0);

#include "UIKit/UIView.h"
#include "UIKit/UIWindow.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class UITouch;
enum class UITouchPhase;

class UserInput {
public:
  // Seconds a finger rests between the down and the up of a tap.
  static constexpr double kTapHold = 0.05;

  explicit UserInput(std::weak_ptr<UIWindow> fallback = {}) : fallback_(std::move(fallback)) {}

  // Views of class T in every visible window, front windows first, each tree in drawing order.
  template <class T = UIView>
  static std::vector<T*> findAll(const std::function<bool(const T&)>& predicate = {}) {
    std::vector<T*> found;
    forEachView([&](UIView& view) {
      if (auto* typed = dynamic_cast<T*>(&view); typed && (!predicate || predicate(*typed))) found.push_back(typed);
    });
    return found;
  }
  template <class T = UIView>
  static T* find(const std::function<bool(const T&)>& predicate = {}) {
    auto all = findAll<T>(predicate);
    return all.empty() ? nullptr : all.front();
  }
  // Visible views only: a view counts when neither it nor an ancestor is hidden or transparent.
  static UIView* findByText(const QString& text);
  static UIView* findByTextContaining(const QString& part);
  static UIView* findByTag(qint64 tag);
  static UIView* findByAccessibilityLabel(const QString& label);
  // Texts of every visible view that shows text, in drawing order.
  static QStringList visibleTexts();
  static bool isVisible(const UIView& view);

  // A tap at the centre of the view (in window coordinates), the clock moving kTapHold between down and up.
  void tap(const UIView* view) const;
  void tap(const CGPoint& pointInWindow) const;
  void drag(const CGPoint& from, const CGPoint& to, int steps = 10, double seconds = 0.3) const;
  void longPress(const CGPoint& pointInWindow, double seconds = 1.0) const;
  void longPress(const UIView* view, double seconds = 1.0) const;
  // Key input to the first responder; "\b" deletes backwards. False when nothing is first responder.
  static bool type(const QString& text);

  // Touch steps for gestures of one's own (two fingers, uneven timing).
  std::shared_ptr<UITouch> touchDown(const CGPoint& pointInWindow) const;
  void touchMove(const std::shared_ptr<UITouch>& touch, const CGPoint& pointInWindow) const;
  void touchUp(const std::shared_ptr<UITouch>& touch) const;
  void touchCancel(const std::shared_ptr<UITouch>& touch) const;

private:
  static void forEachView(const std::function<void(UIView&)>& visit);
  void send(const std::shared_ptr<UITouch>& touch, UITouchPhase phase) const;
  std::shared_ptr<UIWindow> target() const;

  std::weak_ptr<UIWindow> fallback_;
};
