/*
 * Builds a two-tab strip and moves its underline when a tab is tapped. A tap goes from the
 * button's target through the matching click method to select, which recolours both titles, starts
 * the underline's slide and then reports the index. No selected index is stored: the underline's
 * frame is the one record of its place, so the height setters and layoutSubviews start from the
 * current frames and change just what they must. The constructor has to create the tabs and the
 * underline before the first select, which dereferences them.
 */
#include "TaviMenuControlView.h"

#include "Community/Feeds/TaviBundleImage.h"
#include "Other/TaviTools.h"

#include "Other/VLFontScale.h"
#include "Other/VLPalette.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIFont.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UIViewAnimation.h"

namespace {

constexpr double kTabTop = 2;
constexpr double kDotSide = 8.6;
constexpr double kDotTop = 4.3;
constexpr double kDotInset = 30;
constexpr double kBottomLine = 0.5;

}  // namespace

TaviMenuControlView::TaviMenuControlView(const CGRect& frame) : UIView(frame) {
  const double width = frame.width();
  const double height = frame.height();
  setBackgroundColor(Qt::white);

  leftButton_ = makeTab(QStringLiteral("我的评论"), CGRect(0, kTabTop, width / 2, height - kUnderlineHeight));
  // The sender is the button this target was added to, so the downcast to UIButton holds.
  leftButton_->addTarget(this, [this](UIControl& sender) { clikOnLeftButton(static_cast<UIButton&>(sender)); },
                         UIControlEvents::TouchUpInside);
  // The dot is a subview of its tab, so the frame is in the tab's coordinates and serves both
  // tabs, which are equally wide. In a strip 320 wide a tab is 160 wide and the dot starts at x =
  // 130.
  const CGRect dotFrame(leftButton_->frame().width() - kDotInset, kDotTop, kDotSide, kDotSide);
  leftNotiView_ = createNoticeViewWithFrame(dotFrame);
  leftButton_->addSubview(leftNotiView_);

  rightButton_ = makeTab(QStringLiteral("评论我的"), CGRect(width / 2, kTabTop, width / 2, height - kUnderlineHeight));
  rightButton_->addTarget(this, [this](UIControl& sender) { clikOnRightButton(static_cast<UIButton&>(sender)); },
                          UIControlEvents::TouchUpInside);
  rightNoticeView_ = createNoticeViewWithFrame(dotFrame);
  rightButton_->addSubview(rightNoticeView_);

  bottomLineView_ = std::make_shared<UIView>(CGRect(0, height - kBottomLine, width, kBottomLine));
  bottomLineView_->setBackgroundColor(VLPalette::Community::kLink);
  addSubview(bottomLineView_);

  // Added after the tabs and the bottom line, so it is drawn over both where they overlap.
  scrollImageView_ = std::make_shared<UIImageView>(
      CGRect(leftButton_->frame().x(), height - kUnderlineHeight, leftButton_->frame().width(), kUnderlineHeight));
  scrollImageView_->setImage(taviBundleImage(QStringLiteral("selected")));
  addSubview(scrollImageView_);

  // Selects the left tab for the first display. No selection block can be set yet, so the owner
  // does not hear of this one.
  clikOnLeftButton(*leftButton_);
}

std::shared_ptr<UIButton> TaviMenuControlView::makeTab(const QString& title, const CGRect& frame) {
  auto button = UIButton::buttonWithType(UIButtonType::Custom);
  button->setFrame(frame);
  button->setTitle(title, UIControlState::Normal);
  button->titleLabel()->setFont(UIFont::fontWithName(QStringLiteral("FZLanTingHei-L-GBK-M"), VLFontScale::kSmallTitle));
  addSubview(button);
  return button;
}

// Keeps x and width, so the underline stays under the selected tab. In a strip 44 high a height of
// 3 puts it at y = 41.
void TaviMenuControlView::setScrollImageHeight(double height) {
  scrollImageHeight_ = height;
  const CGRect old = scrollImageView_->frame();
  scrollImageView_->setFrame(CGRect(old.x(), bounds().height() - height, old.width(), height));
}

void TaviMenuControlView::setBottomLineHeight(double height) {
  bottomLineHeight_ = height;
  const CGRect old = bottomLineView_->frame();
  bottomLineView_->setFrame(CGRect(old.x(), bounds().height() - height, old.width(), height));
}

std::shared_ptr<UIView> TaviMenuControlView::createNoticeViewWithFrame(const CGRect& frame) {
  auto dot = std::make_shared<UIView>(frame);
  dot->setBackgroundColor(VLPalette::kAlert);
  // Half the width gives a circle only when the frame is square, as with the tabs' dots.
  dot->layer().setCornerRadius(frame.width() / 2);
  dot->setClipsToBounds(true);
  dot->setHidden(true);
  return dot;
}

void TaviMenuControlView::clikOnLeftButton(UIButton& button) { select(button, *rightButton_, 0); }

void TaviMenuControlView::clikOnRightButton(UIButton& button) { select(button, *leftButton_, 1); }

void TaviMenuControlView::select(UIButton& tapped, UIButton& other, int index) {
  tapped.setTitleColor(VLPalette::Community::kLink, UIControlState::Normal);
  other.setTitleColor(Qt::black, UIControlState::Normal);
  // Only x comes from the tapped tab; keeping the underline's own y and size preserves a height
  // set through setScrollImageHeight.
  const CGRect target(tapped.frame().x(), scrollImageView_->frame().y(), scrollImageView_->frame().width(),
                      scrollImageView_->frame().height());
  // The block holds its own reference to the underline, so it does not depend on this view still
  // being alive.
  UIViewAnimation::animateWithDuration(kSelectionSeconds, 0, UIViewAnimationOptions::CurveEaseIn,
                                       [underline = scrollImageView_, target] { underline->setFrame(target); });
  if (selectedIndex_) selectedIndex_(index);
}

void TaviMenuControlView::layoutSubviews() {
  const double width = bounds().width();
  // The tabs' widths still add up to the width last laid out for, so they must be read before the
  // tabs are resized below. The check also avoids dividing by zero.
  const double oldWidth = leftButton_->frame().width() + rightButton_->frame().width();
  if (oldWidth <= 0 || width == oldWidth) return;
  const double scale = width / oldWidth;
  const CGRect left = leftButton_->frame();
  leftButton_->setFrame(CGRect(0, left.y(), width / 2, left.height()));
  const CGRect right = rightButton_->frame();
  rightButton_->setFrame(CGRect(width / 2, right.y(), width / 2, right.height()));
  const CGRect line = bottomLineView_->frame();
  bottomLineView_->setFrame(CGRect(line.x() * scale, line.y(), line.width() * scale, line.height()));
  // Scaling x as well keeps the underline under whichever tab is selected. Going from 320 to 375
  // wide, an underline under the right tab moves from x = 160 to 187.5, the new half.
  const CGRect underline = scrollImageView_->frame();
  scrollImageView_->setFrame(
      CGRect(underline.x() * scale, underline.y(), underline.width() * scale, underline.height()));
}
