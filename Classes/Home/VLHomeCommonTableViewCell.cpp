/*
 * Lays out and fills one row of a subject list, either a lone picture or an article card. The row
 * number passed at creation picks the builder, and the same stored path later picks which views
 * the fill touches, so a builder must create what its branch of setCommonCellWithModel uses. A
 * reused cell keeps the kind it was built with, whatever row it is shown in next.
 */
#include "VLHomeCommonTableViewCell.h"

#include "VLHomeArticleModel.h"

#include "Foundation/JSON.h"
#include "Other/UITopLable.h"
#include "Other/VLFontScale.h"
#include "Other/VLLabelSizeHeight.h"
#include "Other/VLPalette.h"
#include "Other/VLServerNumber.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UIScreen.h"

#include <QUrl>

VLHomeCommonTableViewCell::VLHomeCommonTableViewCell(UITableViewCellStyle style, const QString& reuseIdentifier,
                                                     const NSIndexPath& andIndexPath)
    : UITableViewCell(style, reuseIdentifier), indexPath_(andIndexPath) {
  const CGFloat W = UIScreen::mainScreen().bounds().width();
  setBackgroundColor(VLPalette::kLightSeparator);
  // indexPath_ is set in the initializer list because this test already reads it.
  if (isStreamer()) {
    buildStreamer(W);
  } else {
    buildArticleRow(W);
  }
}

void VLHomeCommonTableViewCell::buildStreamer(CGFloat W) {
  setFrame(CGRect(0, 0, W, streamerHeight(W)));
  contentView()->setFrame(CGRect(0, 0, W, streamerHeight(W)));
  // The picture starts 5 down and ends at the row's bottom edge: for W 375 it is about 137.5 high
  // in a row of 142.5.
  headImageView_ = std::make_shared<UIImageView>(CGRect(5, 5, W - 10, W / 2.727));
  headImageView_->setBackgroundColor(VLPalette::kPictureBackdrop);
  headImageView_->setContentMode(UIViewContentMode::ScaleAspectFill);
  headImageView_->setClipsToBounds(true);
  contentView()->addSubview(headImageView_);
}

void VLHomeCommonTableViewCell::buildArticleRow(CGFloat W) {
  setFrame(CGRect(0, 0, W, kArticleHeight));
  contentView()->setFrame(CGRect(0, 0, W, kArticleHeight));
  // The card is 90 high in a row of 95 and leaves a strip of 5 above and at both sides; there is
  // none below, as the next row brings its own.
  auto card = std::make_shared<UIView>(CGRect(5, 5, W - 10, kArticleHeight - 5));
  card->setBackgroundColor(Qt::white);
  contentView()->addSubview(card);
  const CGFloat cardHeight = card->frame().height();
  artImageView_ = std::make_shared<UIImageView>(CGRect(0, 0, kArticleHeight * 1.5, cardHeight));
  artImageView_->setContentMode(UIViewContentMode::ScaleAspectFill);
  artImageView_->setClipsToBounds(true);
  const CGRect image = artImageView_->frame();
  // For W 375 the picture is 142.5 wide, so the title starts at 149.5 and is 365 - 142.5 - 17 =
  // 205.5 wide, ending 10 short of the card's right edge.
  artTitleLabel_ = std::make_shared<UITopLable>(
      CGRect(image.right() + 7, image.left() + 10, card->frame().width() - image.width() - 17, 82));
  artTitleLabel_->setNumberOfLines(2);
  artTitleLabel_->setFont(UIFont::systemFontOfSize(VLFontScale::kCallout));
  artTitleLabel_->setTextColor(VLPalette::kText);
  const CGRect title = artTitleLabel_->frame();
  artTypeButton_ = std::make_shared<UIButton>(CGRect(title.left(), image.height() - 25, 50, 15));
  artTypeButton_->setTitle(QStringLiteral("类别"), UIControlState::Normal);
  artTypeButton_->setTitleColor(VLPalette::kQuietText, UIControlState::Normal);
  artTypeButton_->titleLabel()->setFont(UIFont::systemFontOfSize(VLFontScale::kFine));
  artTypeButton_->layer().setBorderColor(VLPalette::kQuietText);
  artTypeButton_->layer().setBorderWidth(1);
  artTypeButton_->layer().setCornerRadius(3);
  const CGRect button = artTypeButton_->frame();
  // Measured from the title's left edge, the button takes 50, the icon runs from 63 to 83, and the
  // count starts at 86.
  readNumImageView_ = std::make_shared<UIImageView>(CGRect(title.left() + 63, button.top() + 3, 20, 10));
  readNumImageView_->setImage(UIImage::imageNamed(QStringLiteral("浏览量.png")));
  readNumLabel_ = std::make_shared<UILabel>(CGRect(title.left() + 86, button.top() + 2, 100, 13));
  readNumLabel_->setTextColor(VLPalette::kQuietText);
  readNumLabel_->setFont(UIFont::systemFontOfSize(VLFontScale::kFine));
  for (const auto& view : std::initializer_list<std::shared_ptr<UIView>>{artImageView_, artTitleLabel_, artTypeButton_,
                                                                         readNumImageView_, readNumLabel_}) {
    card->addSubview(view);
  }
}

void VLHomeCommonTableViewCell::setCommonCellWithModel(const VLHomeArticleModel& model) {
  // A streamer cell has no article views and their pointers are null, so it must return before the
  // lines below.
  if (isStreamer()) {
    headImageView_->setImageWithURL(QUrl(model.imageSrc));
    return;
  }
  artImageView_->setImageWithURL(QUrl(model.imageSrc), UIImage::imageNamed(QStringLiteral("载入中小图")));
  artTitleLabel_->setText(model.pageTitle);
  artTitleLabel_->setAttributedText(VLLabelSizeHeight::lineSpacing(model.pageTitle, 5));
  artTitleLabel_->setLineBreakMode(NSLineBreakMode::ByTruncatingTail);
  artTypeButton_->setTitle(model.thirdTypeName, UIControlState::Normal);
  readNumLabel_->setText(QString::number(VLServerNumber::count(model.readNumber)));
}
