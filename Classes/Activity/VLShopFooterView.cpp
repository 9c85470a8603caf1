#include "VLShopFooterView.h"

#include "VLActivityPage.h"

#include "UIKit/UILabel.h"

VLShopFooterView::VLShopFooterView(const CGRect& frame, const NSIndexPath& andIndexPath) : UIView(frame) {
  if (andIndexPath.section() == 0) {
    auto footerLineView = std::make_shared<UIView>(CGRect(20, 0, frame.width() - 40, 1));
    footerLineView->setBackgroundColor(QColor::fromRgbF(0.901961, 0.901961, 0.901961));
    addSubview(footerLineView);
    return;
  }
  auto footerLabel = VLActivityPage::label(CGRect(0, 10, frame.width(), 40),
                                           QColor::fromRgbF(0.333333, 0.333333, 0.333333), 13, NSTextAlignment::Center);
  footerLabel->setText(QStringLiteral("所有奖品将由Vorla直接寄出"));
  addSubview(footerLabel);
}
