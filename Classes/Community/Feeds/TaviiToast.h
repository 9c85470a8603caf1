#pragma once
// The community's toast: white text in a translucent dark box with round corners, placed on the first window at
// the top, bottom or centre (or a given point), fading after its settings' duration and removed half a second
// later; a touch on it fades it at once. Only one is in the window at a time: a new one replaces the old. The
// fading timer runs in the default mode, so no toast starts to fade while the user drags.
//
//   TaviiToast::makeText(text)->setGravity(TaviToastGravity::Bottom)->show();

#include "TaviiToastSettings.h"

#include "UIKit/UIGeometry.h"

#include <QString>
#include <memory>

class UIButton;

class TaviiToast : public std::enable_shared_from_this<TaviiToast> {
public:
  static constexpr qint64 kViewTag = 6984678;
  static constexpr double kRemovalDelay = 0.5;
  static constexpr double kEdgeInset = 45;

  explicit TaviiToast(const QString& text) : text_(text) {}
  TaviiToast(const TaviiToast&) = delete;
  TaviiToast& operator=(const TaviiToast&) = delete;

  static std::shared_ptr<TaviiToast> makeText(const QString& text);

  // Shows nothing when the settings are hidden.
  void show();
  void hideToast();
  void removeToast();

  std::shared_ptr<TaviiToast> setDuration(qint64 milliseconds);
  std::shared_ptr<TaviiToast> setGravity(TaviToastGravity gravity);
  std::shared_ptr<TaviiToast> setGravity(TaviToastGravity gravity, int offsetLeft, int offsetTop);
  std::shared_ptr<TaviiToast> setPostion(const CGPoint& position);
  // The toast's own settings, copied from the shared ones on first use.
  std::shared_ptr<TaviiToastSettings> theSettings();

  const QString& text() const { return text_; }
  std::shared_ptr<UIButton> view() const { return view_; }

private:
  std::shared_ptr<UIButton> makeView() const;
  CGPoint centreIn(const CGRect& windowBounds) const;

  QString text_;
  std::shared_ptr<TaviiToastSettings> settings_;
  int offsetLeft_ = 0;
  int offsetTop_ = 0;
  bool hiding_ = false;
  std::shared_ptr<UIButton> view_;
};
