/*
 * Shows either a place with its address or the choice to hide the location, in two labels built
 * once. Both fill methods set the name's text, colour and centre and the address's visibility, so
 * a recycled cell can switch between the two looks in either order.
 */
#include "TaviLocationTableViewCell.h"

#include "TaviEditorFont.h"

#include "Other/TaviTools.h"
#include "Other/VLPalette.h"
#include "UIKit/UILabel.h"

namespace {
const CGRect kPlaceNameFrame(15, 0, 290, 24);
const CGRect kPlaceDetailFrame(15, 32, 290, 20);
constexpr double kPlaceNameFontSize = 17;
constexpr double kPlaceDetailFontSize = 15;
}  // namespace

TaviLocationTableViewCell::TaviLocationTableViewCell(const QString& reuseIdentifier)
    : TaviTableViewCell(UITableViewCellStyle::Default, reuseIdentifier),
      locationName_(std::make_shared<UILabel>(kPlaceNameFrame)),
      locationDetail_(std::make_shared<UILabel>(kPlaceDetailFrame)) {
  locationName_->setFont(taviEditorFont(kPlaceNameFontSize));
  locationDetail_->setFont(taviEditorFont(kPlaceDetailFontSize));
  locationDetail_->setTextColor(VLPalette::kTertiaryText);
  contentView()->addSubview(locationName_);
  contentView()->addSubview(locationDetail_);
}

void TaviLocationTableViewCell::reloadFromLocationModel(const CommunityLocation& place) {
  locationName_->setText(place.name);
  locationName_->setTextColor(Qt::black);
  // With a row height of 60 and an address height of 20 the centre is at 20, so the 24-point name
  // spans 8 to 32 and ends where the address begins.
  locationName_->setCenter(
      CGPoint(locationName_->center().x(), (kRowHeight - locationDetail_->frame().height()) / 2));
  locationDetail_->setHidden(false);
  locationDetail_->setText(place.address);
}

void TaviLocationTableViewCell::showNoLocation() {
  locationName_->setText(kNoLocationText);
  locationName_->setTextColor(VLPalette::Community::kLink);
  // The address is hidden, so the name moves to the middle of the row, at 30.
  locationName_->setCenter(CGPoint(locationName_->center().x(), kRowHeight / 2));
  locationDetail_->setHidden(true);
}
