/*
 * Builds one tab of the group bar and dresses it according to its tag. The constructor makes the
 * label, the two invisible pictures and the tap recognizer; setImageViewWithTag then picks a row
 * of a fixed table and fills them in. The tag kept on the view is also what a tap later hands to
 * the delegate, so the look and the reported group come from the same number.
 */
#include "VLSubscriptionTypeOneView.h"

#include "Other/VLFontScale.h"
#include "Other/VLPalette.h"
#include "UIKit/UIFont.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UITapGestureRecognizer.h"

#include <array>
#include <functional>

namespace {

// A group's name and its two pictures, each frame worked out from the name label's and the screen's geometry.
struct TypeOneLook {
  const char16_t* name;
  const char16_t* topImage;
  CGRect topFrame;
  const char16_t* bottomImage;
  // A function rather than a fixed rect, because the lower picture is placed relative to the
  // label, whose position depends on the screen width W.
  std::function<CGRect(const CGRect& label, CGFloat W)> bottomFrame;
};

// The order of the rows is part of the contract: tag t uses row t - 1, so moving a row changes
// which tag shows it.
const std::array<TypeOneLook, 4>& typeOneLooks() {
  static const std::array<TypeOneLook, 4> looks{{
      {u"学科", u"studyup", CGRect(5, 0, 50, 30), u"studydown",
       [](const CGRect& l, CGFloat W) { return CGRect(0, l.bottom() - 5, 0.25 * W, 10); }},
      {u"能力", u"Abilityup", CGRect(5, 0, 40, 30), u"Abilitydown",
       [](const CGRect& l, CGFloat) { return CGRect(l.right() - 5, l.bottom() - 15, 25, 25); }},
      {u"规划", u"planup", CGRect(5, 0, 50, 40), u"plandown",
       [](const CGRect& l, CGFloat) { return CGRect(l.right() - 20, l.bottom() - 30, 40, 50); }},
      {u"兴趣", u"interestup", CGRect(5, 0, 30, 30), u"interestdown",
       [](const CGRect& l, CGFloat) { return CGRect(l.right() - 10, l.bottom() - 20, 30, 30); }},
  }};
  return looks;
}

}  // namespace

VLSubscriptionTypeOneView::VLSubscriptionTypeOneView(const CGRect& frame) : UIView(frame) {
  const CGFloat W = UIScreen::mainScreen().bounds().width();
  setContentMode(UIViewContentMode::ScaleAspectFit);
  setUserInteractionEnabled(true);
  // The recognizer belongs to the view, so it never outlives it.
  addGestureRecognizer(
      std::make_shared<UITapGestureRecognizer>([this](UIGestureRecognizer&) { changeScrollViewOffset(); }));
  // Centred on an eighth of the screen width, the middle of a tab a quarter of the screen wide.
  // With W = 400 the label covers x 30 to 70 and y 10 to 50, which puts the lower picture of tag 2
  // at (65, 35).
  typeOneNameLabel_ = std::make_shared<UILabel>(CGRect(0.125 * W - 20, 10, 40, 40));
  typeOneNameLabel_->setTextAlignment(NSTextAlignment::Center);
  typeOneNameLabel_->setTextColor(VLPalette::kText);
  typeOneNameLabel_->setFont(UIFont::systemFontOfSize(VLFontScale::kLargeTitle));
  addSubview(typeOneNameLabel_);
  topImageView_ = std::make_shared<UIImageView>();
  topImageView_->setAlpha(0);
  bottomImageView_ = std::make_shared<UIImageView>();
  bottomImageView_->setAlpha(0);
}

void VLSubscriptionTypeOneView::setImageViewWithTag(qint64 tag, const QColor& andColor) {
  setTag(tag);
  setBackgroundColor(andColor);
  // The tag and the colour are already set here, so a tag outside 1 to 4 is still reported by a
  // tap; the check only keeps the table index in range.
  if (tag < 1 || tag > qint64(typeOneLooks().size())) return;
  const TypeOneLook& look = typeOneLooks()[size_t(tag - 1)];
  typeOneNameLabel_->setText(QString::fromUtf16(look.name));
  topImageView_->setImage(UIImage::imageNamed(QString::fromUtf16(look.topImage)));
  topImageView_->setFrame(look.topFrame);
  bottomImageView_->setImage(UIImage::imageNamed(QString::fromUtf16(look.bottomImage)));
  bottomImageView_->setFrame(look.bottomFrame(typeOneNameLabel_->frame(), UIScreen::mainScreen().bounds().width()));
  addSubview(topImageView_);
  addSubview(bottomImageView_);
}

void VLSubscriptionTypeOneView::changeScrollViewOffset() {
  // The delegate is held weakly; once it is gone, or if none was set, the tap does nothing.
  if (auto delegate = delegate_.lock()) delegate->changeOffset(tag());
}
