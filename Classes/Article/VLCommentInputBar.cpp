/*
 * Lays out the comment field and its send button, and moves the bar between its rest at the
 * screen's bottom, the keyboard and a parked place. place_ remembers which of these holds, so that
 * placeForStatusBar() can work the frame out again when the status bar changes. toolBarRect_ keeps
 * the frame the bar had while typing: textViewDidChange() updates it, and the keyboard and parking
 * methods read it to keep a grown bar's height. A bar without text goes back to its one-line size
 * when the keyboard leaves.
 */
#include "VLCommentInputBar.h"

#include "Other/VLCommonSingleValueModel.h"
#include "Other/VLKeyboardAnimation.h"
#include "Other/VLScreenClass.h"
#include "UIKit/CALayer.h"
#include "UIKit/Keyboard.h"
#include "UIKit/UIApplication.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIColor.h"
#include "UIKit/UIFont.h"
#include "UIKit/UILabel.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UITextView.h"
#include "Other/VLPalette.h"
#include "Other/VLFontScale.h"

#include <algorithm>

namespace {

const QColor kInputBarRule = VLPalette::kLightSeparator;
const QColor kInputBarAccent = VLPalette::kAccent;


bool inCallStatusBar() {
  return UIApplication::sharedApplication().statusBarFrame().height() == UIApplication::kInCallStatusBarHeight;
}

// For a width of 320 the button runs from 266 to 310. The text box ends at 256, which leaves 10
// points between them and 10 at the right edge.
CGRect publishRest(CGFloat width) { return CGRect(0.8 * width + 10, 10, 0.2 * width - 20, 30); }

}  // namespace

VLCommentInputBar::VLCommentInputBar(CGFloat width, const QString& placeHolderStr, const QString& buttonTitle)
    : UIView(CGRect(0, VLScreenClass::bounds().height() - kHeight, width, kHeight)),
      ownerWidth_(width),
      placeHolderStr_(placeHolderStr) {
  setClipsToBounds(true);
  setBackgroundColor(VLPalette::kKeyboardBar);
  layer().setBorderColor(kInputBarRule);
  layer().setBorderWidth(1);

  // Kept as the one-line size to which lowerWithKeyboard() and reset() return the box.
  textViewOriginRect_ = CGRect(10, 10, 0.8 * width - 10, 30);
  textView_ = std::make_shared<UITextView>(textViewOriginRect_);
  textView_->setTintColor(kInputBarAccent);
  textView_->setBounces(false);
  textView_->layer().setBorderWidth(1);
  textView_->layer().setBorderColor(kInputBarRule);
  textView_->setBackgroundColor(UIColor::whiteColor());
  textView_->layer().setCornerRadius(5);
  textView_->setFont(UIFont::systemFontOfSize(VLFontScale::kCallout));

  placeHolderLable_ = std::make_shared<UILabel>();
  placeHolderLable_->setText(placeHolderStr_);
  placeHolderLable_->setTextColor(VLPalette::kDetailText);
  placeHolderLable_->setNumberOfLines(1);
  const CGFloat textWidth = textView_->frame().width();
  const CGSize fitting = placeHolderLable_->sizeThatFits(CGSize(textWidth, textView_->frame().height() - 10));
  // The label may take the box's height less 10, here 20 points, however tall the placeholder
  // would like to be.
  placeHolderLable_->setFrame(CGRect(5, 5, textWidth, std::min(fitting.height(), textView_->frame().height() - 10)));
  textView_->addSubview(placeHolderLable_);

  publishBtn_ = std::make_shared<UIButton>(publishRest(width));
  publishBtn_->setBackgroundColor(kInputBarAccent);
  publishBtn_->setTitle(buttonTitle, UIControlState::Normal);
  publishBtn_->setTitleColor(VLPalette::kText, UIControlState::Normal);

  addSubview(publishBtn_);
  addSubview(textView_);
  toolBarRect_ = frame();
}

bool VLCommentInputBar::hasText() const { return textView_->hasText(); }

QString VLCommentInputBar::text() const { return textView_->text(); }

bool VLCommentInputBar::isEditing() const { return textView_->isFirstResponder(); }

void VLCommentInputBar::connect(const std::shared_ptr<UITextViewDelegate>& delegate, const void* target,
                                std::function<void()> send) {
  textView_->setDelegate(delegate);
  publishBtn_->addTarget(
      target, [send = std::move(send)](UIControl&) { send(); }, UIControlEvents::TouchUpInside);
}

// The result tells the caller whether the box was being edited at all.
bool VLCommentInputBar::endEditing() {
  if (!textView_->isFirstResponder()) return false;
  textView_->resignFirstResponder();
  return true;
}

void VLCommentInputBar::clearSent() {
  showPlaceholder();
  // The text is emptied before the keyboard is sent away, because lowerWithKeyboard() asks
  // hasText() and would keep a bar with text at its grown height.
  textView_->setText(QString());
  textView_->resignFirstResponder();
}

void VLCommentInputBar::showPlaceholder() { placeHolderLable_->setText(placeHolderStr_); }

void VLCommentInputBar::textViewDidChange() {
  if (!hasText()) {
    showPlaceholder();
    return;
  }
  placeHolderLable_->setText(QString());
  // Two lines of the 15-point text measure the limit exactly, and a paste or a wrapping composition may add more
  // than a line at once: the box takes the text's height up to the limit, so that two lines always show.
  const CGFloat c = std::min(textView_->contentSize().height(), kGrowthLimit);
  const CGFloat h = textView_->frame().height();
  if (c != h) {
    CGRect text = textView_->frame();
    text.setHeight(c);
    textView_->setFrame(text);
    CGRect bar = frame();
    // setTop() moves the upper edge only, so the bar grows upwards and its bottom stays put: from
    // h = 30 to c = 40 the top rises by 10. A shrinking text lowers it in the same way.
    bar.setTop(bar.top() + h - c);
    setFrame(bar);
    CGRect button = publishBtn_->frame();
    // Measured from the bar's bottom, so the button stays low as the bar grows; its 30 points
    // leave 12 below it.
    button.moveTop(bar.height() - 42);
    publishBtn_->setFrame(button);
  }
  toolBarRect_ = frame();
}

void VLCommentInputBar::animateLikeKeyboard(const Notification& notification, const std::function<void()>& change) {
  VLKeyboardAnimation::animateLikeKeyboard(notification, change);
}

bool VLCommentInputBar::riseWithKeyboard(const Notification& notification) {
  // A keyboard raised for another field leaves the bar alone, and false tells the caller so.
  if (!textView_->isFirstResponder()) return false;
  place_ = Place::AboveKeyboard;
  keyboardHeight_ = notification.userInfo.value(UIKeyboardFrameEndUserInfoKey).toRectF().height();
  // keyboardHeight_ has to be set by now, since aboveKeyboard() reads it. A draft brings back the
  // frame it was typed in; an empty bar gets its plain height.
  animateLikeKeyboard(notification, [this] { setFrame(hasText() ? toolBarRect_ : aboveKeyboard(kHeight)); });
  return true;
}

CGRect VLCommentInputBar::aboveKeyboard(CGFloat height) const {
  const CGRect screen = VLScreenClass::bounds();
  // With a screen of 568, a keyboard of 216, a height of 50 and an offset of 20, the top is at
  // 282.
  return CGRect(0, screen.height() - keyboardHeight_ - height - inCallOffset(), screen.width(), height);
}

void VLCommentInputBar::lowerWithKeyboard(const Notification& notification, CGFloat viewHeight) {
  place_ = hasText() ? Place::Lowered : Place::Resting;
  animateLikeKeyboard(notification, [this, viewHeight] {
    if (!hasText()) {
      textView_->setFrame(textViewOriginRect_);
      setFrame(restingFrame());
    } else {
      const CGFloat T = toolBarRect_.height();
      // A draft keeps its grown height at the bottom of the caller's view. toolBarRect_ is not
      // changed, so the next rise finds the typing frame again.
      setFrame(CGRect(0, viewHeight - T, toolBarRect_.width(), T));
    }
  });
}

void VLCommentInputBar::reset() {
  place_ = Place::Resting;
  textView_->setText(QString());
  showPlaceholder();
  textView_->setFrame(textViewOriginRect_);
  publishBtn_->setFrame(publishRest(ownerWidth_));
  setFrame(restingFrame());
}

void VLCommentInputBar::park() {
  place_ = Place::Parked;
  const CGFloat T = toolBarRect_.height();
  const CGFloat s = inCallStatusBar() ? 40 : 20;
  // The bar is made s points taller than its typing height and ends at the screen's bottom: with a
  // screen of 568, T = 50 and s = 20, it starts at 498 and is 70 high.
  setFrame(CGRect(0, VLScreenClass::bounds().height() - T - s, ownerWidth_, T + s));
}

void VLCommentInputBar::placeForStatusBar() {
  switch (place_) {
    case Place::Resting: setFrame(restingFrame()); break;
    // Uses the present height and not kHeight, so that a grown bar stays grown.
    case Place::AboveKeyboard: setFrame(aboveKeyboard(frame().height())); break;
    case Place::Parked: park(); break;
    // This place depends on the view height given to lowerWithKeyboard(), which is not stored, so
    // the frame is left as it is.
    case Place::Lowered: break;
  }
}

CGFloat VLCommentInputBar::inCallOffset() {
  // The two parts add up: 0 or 20 for the launch flag, and 20 more under the in-call status bar,
  // so 40 at most.
  CGFloat offset = VLCommonSingleValueModel::newinstance()->isFinishLaunching ? 20 : 0;
  if (inCallStatusBar()) offset += 20;
  return offset;
}

CGRect VLCommentInputBar::restingFrame() {
  const CGRect screen = VLScreenClass::bounds();
  return CGRect(0, screen.height() - kHeight - inCallOffset(), screen.width(), kHeight);
}

CGRect VLCommentInputBar::tableFrameForStatusBar(CGFloat width) {
  // The table ends where the resting bar begins; without the 40-point bar it tucks 20 under the status bar.
  const CGFloat top = inCallStatusBar() ? 0 : -20;
  // The height makes up for the shifted top, so the lower edge meets the bar either way: with the
  // bar at 500 and a top of -20 it is 520; in a call the bar moves to 480, the top is 0 and the
  // height 480.
  return CGRect(0, top, width, restingFrame().top() - top);
}
