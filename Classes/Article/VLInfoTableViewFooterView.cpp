/*
 * Lays out a picture with a status label over its lower edge, centred on the screen's width, and
 * later shrinks to the label alone. showStatus replaces the text, while showEnd changes only the
 * layout and leaves the text as it was last set.
 */
#include "VLInfoTableViewFooterView.h"

#include "UIKit/UIColor.h"
#include "UIKit/UIFont.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UIScreen.h"
#include "Other/VLPalette.h"
#include "Other/VLFontScale.h"

VLInfoTableViewFooterView::VLInfoTableViewFooterView(const CGRect& frame) : UIView(frame) {
  const CGFloat width = UIScreen::mainScreen().bounds().width();
  noCommentImageView_ = std::make_shared<UIImageView>(CGRect(width / 2 - 100, 0, 200, 160));
  noCommentImageView_->setImage(UIImage::imageNamed(QStringLiteral("没有更多评论了")));
  noCommentImageView_->setContentMode(UIViewContentMode::ScaleAspectFit);
  addSubview(noCommentImageView_);

  // The picture is 160 points high, so the label starts at 130 and overlaps its lowest 30 points.
  loadMoreTextLabel_ =
      std::make_shared<UILabel>(CGRect(width / 2 - 100, noCommentImageView_->frame().bottom() - 30, 200, 40));
  loadMoreTextLabel_->setFont(UIFont::systemFontOfSize(VLFontScale::kLargeTitle));
  loadMoreTextLabel_->setTextColor(VLPalette::kPlaceholder);
  loadMoreTextLabel_->setTextAlignment(NSTextAlignment::Center);
  addSubview(loadMoreTextLabel_);
}

void VLInfoTableViewFooterView::showStatus(const QString& text) { loadMoreTextLabel_->setText(text); }

void VLInfoTableViewFooterView::showEnd(CGFloat width) {
  // The member still holds the picture after this, so noCommentImageView() stays non-null although
  // the picture is no longer in the view.
  noCommentImageView_->removeFromSuperview();
  setFrame(CGRect(0, 0, width, 40));
  loadMoreTextLabel_->setFrame(CGRect(width * 0.5 - 100, 0, 200, 40));
}
