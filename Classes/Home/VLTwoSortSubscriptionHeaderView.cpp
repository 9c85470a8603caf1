/*
 * Lays out a category's name on the left and a subscribe button on the right, from the width given
 * to the constructor. setTwoSortModel then fills in both for one section, so a header that is used
 * again for another section has to be bound again before it shows.
 */
#include "VLTwoSortSubscriptionHeaderView.h"

#include "Other/VLColumnSortButton.h"
#include "Other/VLFontScale.h"
#include "Other/VLPalette.h"
#include "Other/VLTwoSortModel.h"
#include "UIKit/UIFont.h"
#include "UIKit/UILabel.h"

namespace {

constexpr CGFloat kOnekeyWidth = 100;
constexpr CGFloat kOnekeyHeight = 20;
constexpr CGFloat kHeaderNameInset = 15;

}  // namespace

VLTwoSortSubscriptionHeaderView::VLTwoSortSubscriptionHeaderView(const QString& reuseIdentifier, CGFloat width)
    : UITableViewHeaderFooterView(reuseIdentifier) {
  setFrame(CGRect(0, 0, width, kHeight));
  setBackgroundColor(VLPalette::kSectionBackground);
  // The name stops where the button starts: with a width of 280 it runs from 15 to 180, and the
  // button takes the last 100.
  nameLabel_ = std::make_shared<UILabel>(CGRect(kHeaderNameInset, 0, width - kOnekeyWidth - kHeaderNameInset, kHeight));
  nameLabel_->setTextColor(VLPalette::kSecondaryText);
  nameLabel_->setFont(UIFont::systemFontOfSize(VLFontScale::kCallout));
  // Centred vertically: 40 / 2 - 20 / 2 puts the button at y 10.
  onekeyButton_ = std::make_shared<VLColumnSortButton>(
      CGRect(width - kOnekeyWidth, kHeight / 2 - kOnekeyHeight / 2, kOnekeyWidth, kOnekeyHeight));
  onekeyButton_->setTitle(QStringLiteral("一键订阅"), UIControlState::Normal);
  onekeyButton_->titleLabel()->setFont(UIFont::systemFontOfSize(VLFontScale::kCallout));
  onekeyButton_->titleLabel()->setTextAlignment(NSTextAlignment::Center);
  onekeyButton_->setTitleColor(VLPalette::kAccentText, UIControlState::Normal);
  addSubview(nameLabel_);
  addSubview(onekeyButton_);
}

void VLTwoSortSubscriptionHeaderView::setTwoSortModel(const VLTwoSortModel& model, qint64 section) {
  nameLabel_->setText(model.name);
  // A tap handler receives only the button, so the section has to travel on it.
  onekeyButton_->section = section;
}
