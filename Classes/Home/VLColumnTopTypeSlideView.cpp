/*
 * Lays five square picture buttons across the screen and keeps one of them highlighted. The
 * constructor makes the buttons and highlights the first; a touch goes through selectedChange,
 * which scrolls the table up and then moves growth and border from the old button to the new.
 * Growing and shrinking start from the frame a button has at that moment, so selectedBtn_ must
 * name the one button that is grown.
 */
#include "VLColumnTopTypeSlideView.h"

#include "Other/VLPalette.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIColor.h"
#include "UIKit/UIFont.h"
#include "UIKit/UIImage.h"
#include "UIKit/UILabel.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UITableView.h"
#include "UIKit/UIViewAnimation.h"

#include <array>
#include <utility>

namespace {

constexpr CGFloat kSlideTop = 104, kSlideHeight = 96;
constexpr CGFloat kSlideButtonTop = 20, kSlideButtonMargin = 10;
// How far the highlighted button stands out on every side.
constexpr CGFloat kSlideGrowth = 5;
constexpr CGFloat kSlideBorderWidth = 1;
constexpr double kSlideAnimationSeconds = 0.3;
constexpr double kSlideFontSize = 19;
// The offset of a table's top under the navigation and status bars.
const CGPoint kSlideTableTop(0, -64);

// Title and picture name of each button, from left to right. makeButton divides the width by a
// fixed 5, so a sixth entry would start at the screen's right edge.
const std::array<std::pair<const char16_t*, const char16_t*>, 5> kSlideButtons{{{u"推荐", u"热点.jpg"},
                                                                                {u"学科", u"学科.jpg"},
                                                                                {u"能力", u"能力.jpg"},
                                                                                {u"规划", u"规划.jpg"},
                                                                                {u"兴趣", u"兴趣.jpg"}}};

// A negative `by` shrinks: a 44-point square at x = 10 grown by 5 is 54 wide at x = 5, and grown
// by -5 it is back where it was.
CGRect grown(const CGRect& frame, CGFloat by) { return CGRectInset(frame, -by, -by); }

}  // namespace

VLColumnTopTypeSlideView::VLColumnTopTypeSlideView() {
  const CGFloat W = UIScreen::mainScreen().bounds().width();
  setFrame(CGRect(0, kSlideTop, W, kSlideHeight));
  setBackgroundColor(Qt::white);
  for (int i = 0; i < int(kSlideButtons.size()); ++i) {
    auto button =
        makeButton(i, QString::fromUtf16(kSlideButtons[i].first), QString::fromUtf16(kSlideButtons[i].second));
    addSubview(button);
    buttonArray_.push_back(button);
  }
  // The first highlight is set without animation, with the same growth and border that
  // selectedChange later takes away.
  selectedBtn_ = buttonArray_.front();
  selectedBtn_->setFrame(grown(selectedBtn_->frame(), kSlideGrowth));
  selectedBtn_->layer().setBorderWidth(kSlideBorderWidth);
}

std::shared_ptr<UIButton> VLColumnTopTypeSlideView::makeButton(int index, const QString& title,
                                                               const QString& imageName) {
  const CGFloat W = UIScreen::mainScreen().bounds().width();
  // A fifth of the width less the margin on both sides: at 320 points a column is 64 and the
  // button 44, and the button at index 2 starts at x = 138.
  const CGFloat side = W / 5 - 2 * kSlideButtonMargin;
  auto button = std::make_shared<UIButton>(CGRect(index * W / 5 + kSlideButtonMargin, kSlideButtonTop, side, side));
  button->setTitle(title, UIControlState::Normal);
  // Set as the background so that the title is drawn over the picture.
  button->setBackgroundImage(UIImage::imageNamed(imageName), UIControlState::Normal);
  button->setTitleColor(VLPalette::kCategoryButtonTitle, UIControlState::Normal);
  button->titleLabel()->setFont(UIFont::fontWithName(QStringLiteral("TrebuchetMS-Bold"), kSlideFontSize));
  button->titleLabel()->setAdjustsFontSizeToFitWidth(true);
  button->setBackgroundColor(UIColor::clearColor());
  // The border shows only while its width is above 0, so moving the highlight changes just the
  // width.
  button->layer().setBorderColor(Qt::white);
  // The button belongs to this view, so the view outlives its action.
  button->addTarget([this](UIControl& sender) { selectedChange(sender); }, UIControlEvents::TouchDown);
  return button;
}

void VLColumnTopTypeSlideView::selectedChange(UIControl& sender) {
  std::shared_ptr<UIButton> touched;
  // The sender is matched by address to get the shared pointer the array holds; a control from
  // elsewhere leaves `touched` null.
  for (const auto& button : buttonArray_)
    if (button.get() == &sender) touched = button;
  // Done before the early return, so touching the highlighted button again still brings the table
  // back to its top.
  scrollTableToTop();
  // Touching the highlighted button again keeps it as it is (grown and framed).
  if (!touched || touched == selectedBtn_) return;
  touched->layer().setBorderWidth(kSlideBorderWidth);
  auto previous = selectedBtn_;
  // The block holds both buttons itself, so it does not depend on selectedBtn_, which changes
  // below.
  UIViewAnimation::animateWithDuration(kSlideAnimationSeconds, [touched, previous] {
    touched->setFrame(grown(touched->frame(), kSlideGrowth));
    previous->setFrame(grown(previous->frame(), -kSlideGrowth));
  });
  previous->layer().setBorderWidth(0);
  selectedBtn_ = touched;
}

void VLColumnTopTypeSlideView::scrollTableToTop() {
  // Without a delegate, or when it answers null, a touch moves only the highlight.
  if (!findVCDelegate_) return;
  if (auto table = findVCDelegate_()) table->setContentOffset(kSlideTableTop);
}
