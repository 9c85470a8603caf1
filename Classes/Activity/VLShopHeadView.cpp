/*
 * Builds a shop zone in its constructor from the frame it is given: the picture takes the left 45
 * percent, the texts and the button stack to its right, and the title band hangs below. The
 * section of the index path decides the title and travels on with the button. Frames are computed
 * once, so a new size needs a new view.
 */
#include "VLShopHeadView.h"

#include "VLActivityPage.h"

#include "Other/UIButtonWithIndexPath.h"
#include "Other/VLFontScale.h"
#include "Other/VLPalette.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"

namespace {


}  // namespace

VLShopHeadView::VLShopHeadView(const CGRect& frame, const NSIndexPath& andIndexPath) : UIView(frame) {
  const CGFloat w = frame.width();
  const CGFloat h = frame.height();
  setBackgroundColor(Qt::white);
  auto goods = std::make_shared<UIImageView>(CGRect(0, 0, 0.45 * w, h));
  goods->setContentMode(UIViewContentMode::ScaleAspectFit);
  goods->setClipsToBounds(true);
  goods->setImage(UIImage::imageNamed(QStringLiteral("donate")));
  addSubview(goods);
  // With a frame of 375 by 160 the picture ends at 168.75 and the texts start at 198.75. The level
  // row then spans 40 to 60, the name 70 to 90 and the button 100 to 120.
  const CGFloat left = goods->frame().right() + 30;
  auto gradeFront =
      VLActivityPage::label(CGRect(left, 0.25 * h, 55, 20), VLPalette::kLabelText, VLFontScale::kFootnote);
  gradeFront->setText(QStringLiteral("所需等级"));
  auto grade =
      VLActivityPage::label(CGRect(left + 60, 0.25 * h, w - left - 60, 20), VLPalette::kAccent, VLFontScale::kCallout);
  grade->setText(QStringLiteral("lv 100"));
  auto name = VLActivityPage::label(CGRect(left, gradeFront->frame().bottom() + 10, w - left, 20),
                                    VLPalette::kLabelText, VLFontScale::kFootnote);
  name->setAdjustsFontSizeToFitWidth(true);
  name->setText(QStringLiteral("surfacebook 13.5英寸"));
  exchangeButtonIndexPath_ =
      std::make_shared<UIButtonWithIndexPath>(CGRect(w - 60, name->frame().bottom() + 10, 45, 20));
  // Both zones have such a button; the path lets code that holds the button tell which zone it
  // belongs to.
  exchangeButtonIndexPath_->indexPath = andIndexPath;
  exchangeButtonIndexPath_->setTitle(QStringLiteral("兑换"), UIControlState::Normal);
  exchangeButtonIndexPath_->setTitleColor(Qt::white, UIControlState::Normal);
  exchangeButtonIndexPath_->titleLabel()->setFont(UIFont::systemFontOfSize(VLFontScale::kCaption));
  exchangeButtonIndexPath_->setBackgroundColor(VLPalette::kExchange);
  exchangeButtonIndexPath_->layer().setCornerRadius(10);
  // The band starts at y = h, outside this view's bounds, so it shows only while this view does
  // not clip its subviews, and the container must leave kBandHeight of extra room.
  auto band = std::make_shared<UIView>(CGRect(0, h, w, kBandHeight));
  band->setBackgroundColor(VLPalette::kShopBand);
  sectionBottomLabel_ = VLActivityPage::label(CGRect(20, 10, w - 40, 20), VLPalette::kLabelText, VLFontScale::kCallout);
  sectionBottomLabel_->setText(andIndexPath.section() == 0 ? QStringLiteral("大奖专区") : QStringLiteral("热门专区"));
  band->addSubview(sectionBottomLabel_);
  for (const auto& view :
       std::initializer_list<std::shared_ptr<UIView>>{gradeFront, grade, name, exchangeButtonIndexPath_, band}) {
    addSubview(view);
  }
}
