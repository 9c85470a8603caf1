/*
 * Builds one button per title and turns a touch on a button into a page index. changeView finds
 * the index, moves the pager if its container is still alive, then passes the index on through
 * changeMainTypeOneButton. Both receivers are held weakly, so either may be gone without stopping
 * the other's part.
 */
#include "navViews.h"

#include "VLMainViewController.h"

#include "Other/VLFontScale.h"
#include "Other/VLPalette.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIFont.h"
#include "UIKit/UILabel.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UIScrollView.h"

navViews::navViews(const CGRect& frame) : UIView(frame) {
  const CGFloat width = UIScreen::mainScreen().bounds().width();
  for (int i = 0; i < kTitles.size(); ++i) {
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    // The divisor 5 has to match the number of titles: on a width of 375 each button is 75 wide
    // and the third starts at 150.
    button->setFrame(CGRect(i * width / 5, 0, width / 5, kHeight));
    button->titleLabel()->setFont(UIFont::systemFontOfSize(VLFontScale::kCallout));
    button->setAdjustsImageWhenHighlighted(false);
    button->setTitleColor(VLPalette::kSecondaryText, UIControlState::Normal);
    button->addTarget(
        this, [this](UIControl& sender) { changeView(static_cast<UIButton&>(sender)); }, UIControlEvents::TouchDown);
    buttonArray_.push_back(button);
  }
  for (int i = 0; i < kTitles.size(); ++i) {
    buttonArray_[size_t(i)]->setTitle(kTitles.at(i), UIControlState::Normal);
    addSubview(buttonArray_[size_t(i)]);
  }
}

void navViews::changeView(const UIButton& button) {
  // Buttons are told apart by address, and their place in buttonArray_ is the page index; a button
  // that is not in the array is ignored.
  quint64 index = 0;
  while (index < buttonArray_.size() && buttonArray_[index].get() != &button) ++index;
  if (index == buttonArray_.size()) return;
  if (auto container = delegate_.lock(); container && container->scrol()) {
    const CGFloat width = UIScreen::mainScreen().bounds().width();
    // One page is one screen width: index 2 on a width of 375 scrolls to x 750.
    container->scrol()->setContentOffset(CGPoint(index * width, 0), true);
  }
  changeMainTypeOneButton(index);
}

void navViews::changeMainTypeOneButton(quint64 index) {
  if (auto delegate = navDelegate_.lock()) delegate->changeMainTypeOneButton(index);
}
