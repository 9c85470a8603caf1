#pragma once
// The stand-in for the phone's keyboard. When a text input becomes first responder the keyboard comes up at the
// bottom of the key window (216 points high, 253 with the predictive bar of system version 8 and later, or the
// height of the input's own inputView, which it shows instead), posting UIKeyboardWillShowNotification and then
// UIKeyboardDidShowNotification; when the input resigns and no other input takes over it goes down with
// UIKeyboardWillHideNotification and UIKeyboardDidHideNotification. The user info carries the begin and end
// frames (QRectF, screen coordinates), the animation duration 0.25 s and the animation curve 7.
//
// Typed text reaches the first responder through UIResponder::insertText; type() is that path for the host and
// tests, with "\n" as the return key.

#include "Foundation/TestResetKey.h"
#include "UIGeometry.h"
#include "UITextInputTraits.h"

#include <QString>
#include <memory>

class UIResponder;
class UIView;

inline const QString UIKeyboardWillShowNotification = QStringLiteral("UIKeyboardWillShowNotification");
inline const QString UIKeyboardDidShowNotification = QStringLiteral("UIKeyboardDidShowNotification");
inline const QString UIKeyboardWillHideNotification = QStringLiteral("UIKeyboardWillHideNotification");
inline const QString UIKeyboardDidHideNotification = QStringLiteral("UIKeyboardDidHideNotification");
inline const QString UIKeyboardWillChangeFrameNotification = QStringLiteral("UIKeyboardWillChangeFrameNotification");
inline const QString UIKeyboardDidChangeFrameNotification = QStringLiteral("UIKeyboardDidChangeFrameNotification");
inline const QString UIKeyboardFrameBeginUserInfoKey = QStringLiteral("UIKeyboardFrameBeginUserInfoKey");
inline const QString UIKeyboardFrameEndUserInfoKey = QStringLiteral("UIKeyboardFrameEndUserInfoKey");
inline const QString UIKeyboardAnimationDurationUserInfoKey = QStringLiteral("UIKeyboardAnimationDurationUserInfoKey");
inline const QString UIKeyboardAnimationCurveUserInfoKey = QStringLiteral("UIKeyboardAnimationCurveUserInfoKey");

class Keyboard {
public:
  static constexpr double kAnimationDuration = 0.25;
  static constexpr int kAnimationCurve = 7;
  static constexpr CGFloat kHeight = 216;
  static constexpr CGFloat kPredictiveHeight = 253;

  static Keyboard& shared();

  Keyboard(const Keyboard&) = delete;
  Keyboard& operator=(const Keyboard&) = delete;

  bool isVisible() const { return visible_; }
  // Screen coordinates; empty while hidden.
  CGRect frame() const { return visible_ ? frame_ : CGRect(); }
  // What is showing: the input's own view or the stand-in keys.
  std::shared_ptr<UIView> keyboardView() const { return shownView_; }
  // The height of the system keyboard for a kind of keys.
  static CGFloat heightForKeyboardType(UIKeyboardType type);

  // The language of the current input mode ("zh-Hans" for pinyin, "en-US"); a setting ("keyboardLanguage").
  QString primaryLanguage() const;
  void setPrimaryLanguage(const QString& language) { language_ = language; }

  // Text inputs call these around their first-responder changes.
  void inputDidBecomeFirstResponder(const std::shared_ptr<UIView>& inputView, UIKeyboardType type);
  void inputDidResignFirstResponder();
  // While an input takes over from another, the keyboard stays up.
  void beginHandOver() { ++handOver_; }
  void endHandOver() { --handOver_; }

  // Sends text to the first responder; "\n" is the return key. False when nothing takes text.
  static bool type(const QString& text);
  // The delete key.
  static bool deleteBackward();

  // Down without notifications (each test starts with it down).
  void reset(TestResetKey);

private:
  Keyboard() = default;
  void show(CGFloat height, const std::shared_ptr<UIView>& inputView);
  void hide();
  void post(const QString& name, const CGRect& begin, const CGRect& end) const;

  bool visible_ = false;
  CGRect frame_;
  std::shared_ptr<UIView> standIn_;
  std::shared_ptr<UIView> shownView_;
  int handOver_ = 0;
  QString language_;
};
