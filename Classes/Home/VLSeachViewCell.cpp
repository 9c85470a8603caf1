/*
 * Lays out a search result row once, in the constructor, from the screen width, and refills it for
 * each article through setSearchCellWithModel. The fill sets all three views, so a dequeued row
 * keeps nothing of its previous article.
 */
#include "VLSeachViewCell.h"

#include "VLHomeArticleModel.h"

#include "Other/UITopLable.h"
#include "Other/VLFontScale.h"
#include "Other/VLLabelSizeHeight.h"
#include "Other/VLPalette.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UIScreen.h"

#include <QUrl>

VLSeachViewCell::VLSeachViewCell(UITableViewCellStyle style, const QString& reuseIdentifier)
    : UITableViewCell(style, reuseIdentifier) {
  const CGFloat W = UIScreen::mainScreen().bounds().width();
  setFrame(CGRect(0, 0, W, kHeight));
  contentView()->setFrame(CGRect(0, 0, W, kHeight));
  artImageView_ = std::make_shared<UIImageView>(CGRect(14, 10, 116, 87));
  artImageView_->setContentMode(UIViewContentMode::ScaleAspectFill);
  artImageView_->setClipsToBounds(true);
  const CGRect image = artImageView_->frame();
  // The title starts at x 137, which is 14 + 116 + 7, and ends 14 points short of the right edge:
  // on a 320 point screen it is 169 wide and ends at 306.
  artTitleLabel_ = std::make_shared<UITopLable>(CGRect(image.right() + 7, image.top(), W - 28 - image.width() - 7, 82));
  artTitleLabel_->setVerticalAlignment(0);
  artTitleLabel_->setFont(UIFont::systemFontOfSize(VLFontScale::kCallout));
  artTitleLabel_->setTextColor(VLPalette::kText);
  artTitleLabel_->setNumberOfLines(3);
  comeInLabel_ = std::make_shared<UILabel>(CGRect(W - 110, kHeight - 30, 100, 20));
  comeInLabel_->setFont(UIFont::systemFontOfSize(VLFontScale::kBody));
  comeInLabel_->setTextColor(VLPalette::kText);
  contentView()->addSubview(artImageView_);
  contentView()->addSubview(artTitleLabel_);
  contentView()->addSubview(comeInLabel_);
}

void VLSeachViewCell::setSearchCellWithModel(const VLHomeArticleModel& model) {
  // The named image is handed over along with the address as the picture's placeholder.
  artImageView_->setImageWithURL(QUrl(model.imageSrc), UIImage::imageNamed(QStringLiteral("载入中小图")));
  artTitleLabel_->setText(model.pageTitle);
  artTitleLabel_->setAttributedText(VLLabelSizeHeight::lineSpacing(model.pageTitle, 5));
  artTitleLabel_->setLineBreakMode(NSLineBreakMode::ByTruncatingTail);
  comeInLabel_->setText(QStringLiteral("点击进入文章"));
}
