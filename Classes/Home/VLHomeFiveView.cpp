/*
 * Shows one picture with its title in one of two styles. The constructor leaves the label unstyled
 * and unplaced; whichever fill method is called sets its frame, colour, font and text, and then
 * loads the picture. A tile should keep to one style, because the wide fill does not undo the
 * small one's two-line limit.
 */
#include "VLHomeFiveView.h"

#include "VLHomeArticleModel.h"

#include "Other/VLFontScale.h"
#include "Other/VLLabelSizeHeight.h"
#include "Other/VLPalette.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"

#include <QUrl>

VLHomeFiveView::VLHomeFiveView(const CGRect& frame) : UIView(frame) {
  FiveImageView_ = std::make_shared<UIImageView>(CGRect(0, 0, frame.width(), frame.height()));
  FiveImageView_->setContentMode(UIViewContentMode::ScaleAspectFill);
  FiveImageView_->setClipsToBounds(true);
  FiveImageView_->setUserInteractionEnabled(true);
  FiveImageLabel_ = std::make_shared<UILabel>();
  addSubview(FiveImageView_);
  addSubview(FiveImageLabel_);
}

void VLHomeFiveView::setViewWithTopViewModel(const VLHomeArticleModel& model) {
  const CGRect image = FiveImageView_->frame();
  FiveImageLabel_->setFrame(CGRect(10, 0.6 * image.height(), image.width() - 20, 50));
  FiveImageLabel_->setText(model.pageTitle);
  FiveImageLabel_->setTextColor(Qt::white);
  FiveImageLabel_->setFont(UIFont::systemFontOfSize(VLFontScale::kMediumTitle));
  loadImage(model);
}

void VLHomeFiveView::setViewWithFourViewModel(const VLHomeArticleModel& model) {
  const CGRect image = FiveImageView_->frame();
  // This lies below the tile's own bounds, so the parent must leave room under the tile. The frame
  // is set afresh at each fill because sizeToFit below changes it to suit the title.
  FiveImageLabel_->setFrame(CGRect(10, image.bottom() + 5, image.width() - 20, 40));
  FiveImageLabel_->setNumberOfLines(2);
  FiveImageLabel_->setTextColor(VLPalette::kSecondaryText);
  FiveImageLabel_->setFont(UIFont::systemFontOfSize(VLFontScale::kCallout));
  FiveImageLabel_->setAttributedText(VLLabelSizeHeight::lineSpacing(model.pageTitle, 5));
  FiveImageLabel_->sizeToFit();
  FiveImageLabel_->setLineBreakMode(NSLineBreakMode::ByTruncatingTail);
  loadImage(model);
}

void VLHomeFiveView::loadImage(const VLHomeArticleModel& model) {
  FiveImageView_->setImageWithURL(QUrl(model.imageSrc));
}
