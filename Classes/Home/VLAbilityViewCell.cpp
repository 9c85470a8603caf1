/*
 * Builds a card cell once and lays it out again for each article. The constructor makes the views
 * and fixes the picture's frame, which depends on the screen width alone; everything below the
 * picture is placed from the measured title height. The table asks rowHeight before it has a cell,
 * so that static sum and the frames set in setViewWithColumnModel must be changed together.
 */
#include "VLAbilityViewCell.h"

#include "VLColumnModel.h"

#include "Foundation/JSON.h"
#include "Other/UITopLable.h"
#include "Other/VLFontScale.h"
#include "Other/VLLabelSizeHeight.h"
#include "Other/VLPalette.h"
#include "Other/VLScreenClass.h"
#include "Other/VLServerNumber.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UIScreen.h"

#include <QUrl>

namespace {

// 16:9 at the card's width, which is the screen less 7 points on either side: a 375-point screen
// gives 361 * 9 / 16, about 203.
CGFloat abilityImageHeight() { return (VLScreenClass::width() - 14) * 9 / 16; }

}  // namespace

VLAbilityViewCell::VLAbilityViewCell(UITableViewCellStyle style, const QString& reuseIdentifier)
    : UITableViewCell(style, reuseIdentifier) {
  const CGFloat W = VLScreenClass::width();
  setBackgroundColor(VLPalette::kSeparator);
  colorView_ = std::make_shared<UIView>();
  colorView_->setBackgroundColor(Qt::white);
  colorView_->layer().setCornerRadius(8);
  colorView_->layer().setBorderWidth(1);
  colorView_->layer().setBorderColor(Qt::transparent);
  // Clipping rounds the picture's top corners with the card's.
  colorView_->setClipsToBounds(true);
  contentView()->addSubview(colorView_);
  artImageView_ = std::make_shared<UIImageView>(CGRect(0, 0, W - 14, abilityImageHeight()));
  artImageView_->setContentMode(UIViewContentMode::ScaleAspectFill);
  // Aspect fill can draw beyond the view's frame; without clipping the picture would run into the
  // title.
  artImageView_->setClipsToBounds(true);
  artTitleLabel_ = std::make_shared<UITopLable>();
  artTitleLabel_->setFont(UIFont::systemFontOfSize(VLFontScale::kSmallTitle));
  artTitleLabel_->setTextColor(VLPalette::kText);
  artTitleLabel_->setNumberOfLines(2);
  artTitleLabel_->setLineBreakMode(NSLineBreakMode::ByTruncatingTail);
  typeLabel_ = std::make_shared<UILabel>();
  typeLabel_->setFont(UIFont::systemFontOfSize(VLFontScale::kCallout));
  typeLabel_->setTextColor(VLPalette::kDeepAccent);
  readNumImageView_ = std::make_shared<UIImageView>();
  readNumImageView_->setImage(UIImage::imageNamed(QStringLiteral("浏览量.png")));
  readNumLabel_ = std::make_shared<UILabel>();
  readNumLabel_->setTextColor(VLPalette::kQuietText);
  readNumLabel_->setFont(UIFont::systemFontOfSize(VLFontScale::kFine));
  timeLabel_ = std::make_shared<UILabel>();
  timeLabel_->setTextColor(VLPalette::kQuietText);
  timeLabel_->setFont(UIFont::systemFontOfSize(VLFontScale::kFine));
  timeLabel_->setTextAlignment(NSTextAlignment::Right);
  // The list's type is spelled out because the views have different pointer types, which a bare
  // braced list could not deduce.
  for (const auto& view : std::initializer_list<std::shared_ptr<UIView>>{
           artImageView_, artTitleLabel_, typeLabel_, readNumImageView_, readNumLabel_, timeLabel_}) {
    colorView_->addSubview(view);
  }
}

CGFloat VLAbilityViewCell::titleHeight(const QString& pageTitle) {
  NSTextAttributes attributes;
  attributes.font = UIFont::systemFontOfSize(VLFontScale::kSmallTitle);
  // The width is the screen less 28, the same as the title's frame, so the text is measured at the
  // width it is shown in; 150 is the height limit handed to the measurement.
  return VLLabelSizeHeight::sizeWithTitle(pageTitle, float(VLScreenClass::width() - 28), 150, attributes).height();
}

CGFloat VLAbilityViewCell::rowHeight(const QString& pageTitle) {
  // The 60 is all that is neither title nor picture: 5 above the card, 10 above the title, 10
  // above the type line, 20 for that line, 10 below it and 5 under the card.
  return titleHeight(pageTitle) + abilityImageHeight() + 60;
}

void VLAbilityViewCell::setViewWithColumnModel(const VLColumnModel& model) {
  const CGFloat W = VLScreenClass::width();
  const CGFloat T = titleHeight(model.pageTitle);
  // Each frame is derived from the one above it, so the order matters: title below picture, type
  // line below title, then the read count and date from the type line.
  artTitleLabel_->setFrame(CGRect(14, artImageView_->frame().bottom() + 10, W - 28, T));
  const CGRect type(14, artTitleLabel_->frame().bottom() + 10, 60, 20);
  typeLabel_->setFrame(type);
  readNumImageView_->setFrame(CGRect(type.right() + 20, type.top() + 7, 20, 10));
  readNumLabel_->setFrame(CGRect(readNumImageView_->frame().left() + 22, type.top() + 5, 40, 13));
  // Coordinates are the card's, not the cell's. At a width of 375 the date spans 268 to 348 in a
  // card 361 wide, ending 13 points before its edge.
  timeLabel_->setFrame(CGRect(W - 7 - 100, type.top() + 3, 80, 20));
  setFrame(CGRect(0, 0, W, type.bottom() + 15));
  colorView_->setFrame(CGRect(7, 5, W - 14, type.bottom() + 10));
  contentView()->setFrame(frame());
}

void VLAbilityViewCell::setAbilityCellWithModel(const VLColumnModel& model) {
  setViewWithColumnModel(model);
  artImageView_->setImageWithURL(QUrl(model.imageSrc), UIImage::imageNamed(QStringLiteral("载入中大图")));
  artTitleLabel_->setAttributedText(VLLabelSizeHeight::lineSpacing(model.pageTitle, 5));
  typeLabel_->setText(model.thirdTypeName);
  readNumLabel_->setText(QString::number(VLServerNumber::count(model.readNumber)));
  timeLabel_->setText(model.pageDate);
}
