/*
 * Stacks today's steps, a short amber bar and the totals row from top to bottom, each placed from
 * the bottom edge of the one before. The constructor builds it all with starting texts, and
 * setBehindView later turns the server's numbers into text with units. A tap on the share button
 * goes straight to the delegate, if it still exists.
 */
#include "VLVorlaMyActivityBehindView.h"

#include "Other/VLFontScale.h"
#include "Other/VLPalette.h"
#include "Other/VLServerNumber.h"

#include "VLActivityPage.h"
#include "VLVorlaAddActivityModel.h"
#include "VLVorlaMyActivityBehindMSCView.h"

#include "UIKit/CALayer.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIFont.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"

VLVorlaMyActivityBehindView::VLVorlaMyActivityBehindView(const CGRect& frame) : UIView(frame) {
  setBackgroundColor(Qt::white);
  // Must come before the bar, which is placed from stepCountLabel_.
  addTodaySteps();
  addShareButton();
  const CGFloat W = frame.width();
  const CGFloat H = frame.height();
  auto bar = std::make_shared<UIView>(CGRect(W / 2 - 7.5, stepCountLabel_->frame().bottom() + 20, 15, 7));
  bar->setBackgroundColor(VLPalette::kAccent);
  // Half the bar's height of 7, which makes its ends round.
  bar->layer().setCornerRadius(3.5);
  addSubview(bar);
  mscView_ = std::make_shared<VLVorlaMyActivityBehindMSCView>(CGRect(0, bar->frame().bottom(), W, 0.3 * H));
  addSubview(mscView_);
}

// Heights are shares of the panel's. With a panel 200 high the picture takes y 10 to 34, the
// caption 34 to 54 and the count 54 to 78; the constructor then puts the bar at 98 to 105 and the
// totals at 105 to 165.
void VLVorlaMyActivityBehindView::addTodaySteps() {
  const CGFloat W = frame().width();
  const CGFloat H = frame().height();
  auto picture = std::make_shared<UIImageView>(CGRect(W / 2 - 0.06 * H, 0.05 * H, 0.12 * H, 0.12 * H));
  picture->setContentMode(UIViewContentMode::ScaleAspectFit);
  picture->setImage(UIImage::imageNamed(QStringLiteral("todayStepCount_yellow")));
  addSubview(picture);
  auto caption = VLActivityPage::label(CGRect(0, picture->frame().bottom(), W, 0.1 * H), VLPalette::kSecondaryText,
                                       VLFontScale::kFootnote, NSTextAlignment::Center);
  caption->setText(QStringLiteral("今日步数"));
  caption->setAdjustsFontSizeToFitWidth(true);
  addSubview(caption);
  stepCountLabel_ = VLActivityPage::label(CGRect(0, caption->frame().bottom(), W, 0.12 * H), VLPalette::kStepOrange,
                                          VLFontScale::kLargeTitle, NSTextAlignment::Center);
  stepCountLabel_->setText(QStringLiteral("0步"));
  addSubview(stepCountLabel_);
}

void VLVorlaMyActivityBehindView::addShareButton() {
  shareButton_ = std::make_shared<UIButton>(CGRect(frame().width() - 40, 10, 25, 40));
  shareButton_->setTitle(QStringLiteral("分享"), UIControlState::Normal);
  shareButton_->setTitleColor(VLPalette::kAccentText, UIControlState::Normal);
  shareButton_->titleLabel()->setFont(UIFont::systemFontOfSize(VLFontScale::kSmallCaption));
  // Pushes the title into the lowest 10 points of the 40 point button, clear of the 20 point
  // picture at its top.
  shareButton_->setTitleEdgeInsets(UIEdgeInsetsMake(30, 0, 0, 0));
  shareButton_->addTarget(
      this,
      [this](UIControl&) {
        // The delegate is held weakly and looked up at each tap, so the panel does not keep its
        // screen alive, and a tap after the screen has gone does nothing.
        if (auto delegate = delegate_.lock()) delegate->share();
      },
      UIControlEvents::TouchUpInside);
  auto picture = std::make_shared<UIImageView>(CGRect(2.5, 0, 20, 20));
  picture->setContentMode(UIViewContentMode::ScaleAspectFit);
  picture->setImage(UIImage::imageNamed(QStringLiteral("activityShare_yellow")));
  shareButton_->addSubview(picture);
  addSubview(shareButton_);
}

// Today's steps go through numberText, while the total steps and calories become 32-bit whole
// counts. The mileage is narrowed to float, which keeps about seven significant digits, and shown
// with three decimals: 12.3456 gives "12.346公里".
void VLVorlaMyActivityBehindView::setBehindView(double todaySteps, double totalMileage, double totalSteps,
                                                double totalCalorie) {
  stepCountLabel_->setText(QStringLiteral("%1步").arg(VLVorlaAddActivityModel::numberText(todaySteps)));
  mscView_->setMileageStepCalorieData(QString::asprintf("%.3f公里", float(totalMileage)),
                                      QStringLiteral("%1步").arg(VLServerNumber::count<qint32>(totalSteps)),
                                      QStringLiteral("%1千卡").arg(VLServerNumber::count<qint32>(totalCalorie)));
}
