#pragma once
// The input bar at the bottom of the article page and of the reply screen: a text view with a placeholder drawn
// inside it and a send button. It grows upwards with its text up to 60 points (two lines), rises with the
// keyboard, rests above the in-call status bar, and parks at the screen's bottom edge keeping its text. Its owner
// is the text view's delegate, forwards textViewDidChange and the keyboard notifications, and attaches the
// button's action. A layout for the status bar keeps it in the place it is in: the status bar's notice also comes
// each time the application becomes active, and the bar must not drop behind a keyboard that stays up.

#include "Foundation/NotificationCenter.h"
#include "UIKit/UIView.h"

#include <functional>
#include <memory>

class UIButton;
class UILabel;
class UITextView;
class UITextViewDelegate;

class VLCommentInputBar : public UIView {
public:
  static constexpr CGFloat kHeight = 50;
  static constexpr CGFloat kGrowthLimit = 60;

  // `width` is the owner's view width; the bar starts at the screen's bottom.
  VLCommentInputBar(CGFloat width, const QString& placeHolderStr, const QString& buttonTitle);

  std::shared_ptr<UITextView> textView() const { return textView_; }
  std::shared_ptr<UILabel> placeHolderLable() const { return placeHolderLable_; }
  std::shared_ptr<UIButton> publishBtn() const { return publishBtn_; }
  const QString& placeHolderStr() const { return placeHolderStr_; }
  CGRect textViewOriginRect() const { return textViewOriginRect_; }
  CGRect toolBarRect() const { return toolBarRect_; }
  bool hasText() const;
  QString text() const;
  bool isEditing() const;

  // The owner hears the text view and the send button; `target` names the owner's action on the button.
  void connect(const std::shared_ptr<UITextViewDelegate>& delegate, const void* target, std::function<void()> send);
  // Ends the editing; false when the text view was not editing.
  bool endEditing();
  // After a sent text: the placeholder, an empty text, the keyboard away.
  void clearSent();

  // Grows or shrinks with the text's content height (the text view's delegate forwards this).
  void textViewDidChange();
  // Shows the placeholder text in the placeholder label.
  void showPlaceholder();
  // Above the keyboard of the notification, or at the grown frame, animated as the keyboard; only while editing.
  bool riseWithKeyboard(const Notification& notification);
  // Back to rest (empty text) or to the bottom edge keeping its grown height, animated as the keyboard.
  void lowerWithKeyboard(const Notification& notification, CGFloat viewHeight);
  // Empties the text and puts the text view, the button and the bar back to rest.
  void reset();
  // At the screen's bottom edge with its grown height and its text.
  void park();
  // In its place again for the status bar at this moment: at rest, above the keyboard, parked, or lowered with its
  // text (whose bottom edge the status bar does not move).
  void placeForStatusBar();

  // 20 for the in-call flag and 20 more while the status bar is 40 points high.
  static CGFloat inCallOffset();
  // (0, H − 50 − offset, W, 50); also the bar's place for the status bar at this moment.
  static CGRect restingFrame();
  // The frame of the table above the bar for the status bar at this moment.
  static CGRect tableFrameForStatusBar(CGFloat width);

  QString className() const override { return QStringLiteral("VLCommentInputBar"); }

private:
  enum class Place { Resting, AboveKeyboard, Lowered, Parked };

  void animateLikeKeyboard(const Notification& notification, const std::function<void()>& change);
  CGRect aboveKeyboard(CGFloat height) const;

  CGFloat ownerWidth_;
  QString placeHolderStr_;
  CGRect textViewOriginRect_;
  CGRect toolBarRect_;
  std::shared_ptr<UITextView> textView_;
  std::shared_ptr<UILabel> placeHolderLable_;
  std::shared_ptr<UIButton> publishBtn_;
  Place place_ = Place::Resting;
  CGFloat keyboardHeight_ = 0;
};
