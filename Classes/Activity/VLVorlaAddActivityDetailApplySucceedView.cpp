/*
 * Lays out the confirmation as one centred column, each element placed from the bottom of the one
 * before, which fixes the order of creation. No animation runs here: the dots start invisible and
 * are exposed through accessors so that the owner can light them up.
 */
#include "VLVorlaAddActivityDetailApplySucceedView.h"

#include "Other/VLFontScale.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"

namespace {

std::shared_ptr<UIImageView> applyDot(const QString& name, CGFloat centreX, CGFloat top) {
  auto dot = std::make_shared<UIImageView>(CGRect(centreX - 4, top, 8, 8));
  dot->setImage(UIImage::imageNamed(name));
  dot->setAlpha(0);
  return dot;
}

}  // namespace

VLVorlaAddActivityDetailApplySucceedView::VLVorlaAddActivityDetailApplySucceedView(const CGRect& frame)
    : UIView(frame) {
  setBackgroundColor(Qt::black);
  // View alpha also applies to the subviews, so the tick, the dots and the text are drawn at 60
  // percent too.
  setAlpha(0.6);
  const CGFloat middleX = frame.width() / 2;
  // In a frame 640 points high the tick spans 200 to 300, the dots start at 310, 328 and 346, and
  // the label starts at 369.
  applySucceddImageView_ = std::make_shared<UIImageView>(CGRect(middleX - 50, frame.height() / 2 - 120, 100, 100));
  applySucceddImageView_->setContentMode(UIViewContentMode::ScaleAspectFit);
  applySucceddImageView_->setImage(UIImage::imageNamed(QStringLiteral("applySucceed")));
  firstDotImageView_ = applyDot(QStringLiteral("firstDot"), middleX, applySucceddImageView_->frame().bottom() + 10);
  secondImageView_ = applyDot(QStringLiteral("secondDot"), middleX, firstDotImageView_->frame().bottom() + 10);
  thirdImageView_ = applyDot(QStringLiteral("thirdDot"), middleX, secondImageView_->frame().bottom() + 10);
  enterActivityPageLabel_ =
      std::make_shared<UILabel>(CGRect(middleX - 50, thirdImageView_->frame().bottom() + 15, 100, 20));
  enterActivityPageLabel_->setText(QStringLiteral("进入活动页"));
  enterActivityPageLabel_->setTextAlignment(NSTextAlignment::Center);
  enterActivityPageLabel_->setTextColor(Qt::white);
  enterActivityPageLabel_->setFont(UIFont::systemFontOfSize(VLFontScale::kLargeTitle));
  for (const auto& view : std::initializer_list<std::shared_ptr<UIView>>{
           applySucceddImageView_, firstDotImageView_, secondImageView_, thirdImageView_, enterActivityPageLabel_}) {
    addSubview(view);
  }
}
