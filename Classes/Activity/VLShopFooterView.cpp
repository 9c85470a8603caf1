/*
 * Builds a section's footer content once, in the constructor, with the section number choosing
 * between an inset line and a centred note.
 */
#include "VLShopFooterView.h"

#include "VLActivityPage.h"

#include "Other/VLFontScale.h"
#include "Other/VLPalette.h"
#include "UIKit/UILabel.h"

VLShopFooterView::VLShopFooterView(const CGRect& frame, const NSIndexPath& andIndexPath) : UIView(frame) {
  if (andIndexPath.section() == 0) {
    auto footerLineView = std::make_shared<UIView>(CGRect(20, 0, frame.width() - 40, 1));
    footerLineView->setBackgroundColor(VLPalette::kSeparator);
    addSubview(footerLineView);
    return;
  }
  // The note spans 10 to 50, so it fits the 60 points the shop screen reserves.
  auto footerLabel = VLActivityPage::label(CGRect(0, 10, frame.width(), 40), VLPalette::kLabelText,
                                           VLFontScale::kFootnote, NSTextAlignment::Center);
  footerLabel->setText(QStringLiteral("所有奖品将由Vorla直接寄出"));
  addSubview(footerLabel);
}
