/*
 * Builds a picture tile whose title ends a fixed distance above the picture's bottom, however tall
 * the title is. The constructor stacks the label over the picture and gives it no frame; a fill
 * first measures the new title, then places the label from that height and loads picture and text.
 */
#include "VLHomeArcticleView.h"

#include "VLHomeArticleModel.h"

#include "Other/VLFontScale.h"
#include "Other/VLLabelSizeHeight.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"

#include <QUrl>

VLHomeArcticleView::VLHomeArcticleView(const CGRect& frame) : UIView(frame) {
  arcticleImage_ = std::make_shared<UIImageView>(CGRect(0, 0, frame.width(), frame.height()));
  arcticleImage_->setContentMode(UIViewContentMode::ScaleAspectFill);
  arcticleImage_->setClipsToBounds(true);
  arcticleImage_->setUserInteractionEnabled(true);
  arcticleLabel_ = std::make_shared<UILabel>();
  arcticleLabel_->setTextColor(Qt::white);
  arcticleLabel_->setNumberOfLines(0);
  arcticleLabel_->setFont(UIFont::systemFontOfSize(VLFontScale::kBody));
  addSubview(arcticleImage_);
  addSubview(arcticleLabel_);
}

CGRect VLHomeArcticleView::labelRectWithTitle(const QString& title) const {
  NSTextAttributes attributes;
  attributes.font = UIFont::systemFontOfSize(VLFontScale::kMediumTitle);
  const CGRect image = arcticleImage_->frame();
  return VLLabelSizeHeight::sizeWithTitle(title, image.width(), image.height() / 1.5, attributes);
}

void VLHomeArcticleView::setViewWithartModel(const VLHomeArticleModel& model) {
  const CGRect measured = labelRectWithTitle(model.pageTitle);
  const CGFloat imageHeight = arcticleImage_->frame().height();
  // The title's height cancels out, so its bottom edge stays 10 above the picture's: with a
  // picture 120 high and a title measured at 40, the label runs from 70 to 110.
  arcticleLabel_->setFrame(CGRect(10, imageHeight - measured.height() - 10, measured.width() - 5, measured.height()));
  arcticleImage_->setImageWithURL(QUrl(model.imageSrc));
  arcticleLabel_->setText(model.pageTitle);
  arcticleLabel_->setAttributedText(VLLabelSizeHeight::lineSpacing(model.pageTitle, 2));
  arcticleLabel_->setLineBreakMode(NSLineBreakMode::ByTruncatingTail);
}
