/*
 * Serves as both header and footer of a grid section: one label is restyled and moved for the
 * role, and a footer can also carry a thin rule. The data source fills the view first and may then
 * call setBorderView. layoutSubviews keeps the rule on the bottom edge when the height changes,
 * and prepareForReuse drops it, so each use has to ask for it again.
 */
#include "VLMyCollectionReusableView.h"

#include "Other/VLPalette.h"
#include "UIKit/UIColor.h"
#include "UIKit/UIFont.h"
#include "UIKit/UILabel.h"
#include "UIKit/UIScreen.h"

namespace {

const CGRect kHeaderLabelFrame(10, 5, 100, 20);
constexpr CGFloat kHeaderFontSize = 15, kFooterFontSize = 12;
constexpr CGFloat kFooterLabelWidth = 120, kFooterLabelHeight = 20;
constexpr CGFloat kBorderHeight = 2;

}  // namespace

VLMyCollectionReusableView::VLMyCollectionReusableView(const CGRect& frame) : UICollectionReusableView(frame) {
  label_ = std::make_shared<UILabel>(kHeaderLabelFrame);
  label_->setFont(UIFont::systemFontOfSize(kHeaderFontSize));
  label_->setTextColor(VLPalette::kDetailText);
  addSubview(label_);
  setBackgroundColor(Qt::white);
}

void VLMyCollectionReusableView::setReusableViewWithModel(const std::shared_ptr<VLTwoSortModel>& model,
                                                          bool andIsSectionHeader) {
  if (andIsSectionHeader) {
    label_->setFrame(kHeaderLabelFrame);
    label_->setFont(UIFont::systemFontOfSize(kHeaderFontSize));
    label_->setText(model ? model->name : QString());
    return;
  }
  const CGFloat W = UIScreen::mainScreen().bounds().width();
  // Sets the label against the right screen edge: at a width of 320 it runs from x = 200 to 320.
  label_->setFrame(CGRect(W - kFooterLabelWidth, 0, kFooterLabelWidth, kFooterLabelHeight));
  label_->setFont(UIFont::systemFontOfSize(kFooterFontSize));
  label_->setTextAlignment(NSTextAlignment::Left);
  label_->setText(QStringLiteral("长按编辑删除或排序"));
}

void VLMyCollectionReusableView::setBorderView() {
  if (borderView_) return;
  borderView_ = std::make_shared<UIView>();
  borderView_->setBackgroundColor(VLPalette::kBorderFill);
  addSubview(borderView_);
  layoutSubviews();
}

// A footer is given its size after it was filled, so the rule follows the height.
void VLMyCollectionReusableView::layoutSubviews() {
  UICollectionReusableView::layoutSubviews();
  if (borderView_)
    borderView_->setFrame(
        CGRect(0, bounds().height() - kBorderHeight, UIScreen::mainScreen().bounds().width(), kBorderHeight));
}

// The footer of the last section has no rule, and any footer may come back for it.
void VLMyCollectionReusableView::prepareForReuse() {
  // Detached before the pointer is dropped; otherwise the old rule would stay among the subviews
  // and the next setBorderView would add a second one.
  if (borderView_) borderView_->removeFromSuperview();
  borderView_.reset();
}
