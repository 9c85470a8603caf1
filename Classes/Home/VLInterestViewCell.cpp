/*
 * Fills an article card in two stages. Setting a model measures the title and the read count and
 * requests the picture; only when the picture arrives are the card's frames and texts set, since
 * its height depends on the picture's proportions. The resulting size is written to the shared
 * model and reported to the delegate, which can then have the item laid out again. A weak
 * reference to the current model ties a late picture to the right article.
 */
#include "VLInterestViewCell.h"

#include "VLColumnModel.h"
#include "VLInterestViewCellButton.h"

#include "Foundation/JSON.h"
#include "Foundation/WeakSelf.h"
#include "Other/VLFontScale.h"
#include "Other/VLLabelSizeHeight.h"
#include "Other/VLPalette.h"
#include "Other/VLScreenClass.h"
#include "Other/VLServerNumber.h"
#include "UIKit/UIColor.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UIScreen.h"

#include <QUrl>

namespace {

CGRect interestTextRect(const QString& text, CGFloat fontSize, CGFloat width, CGFloat height) {
  NSTextAttributes attributes;
  attributes.font = UIFont::systemFontOfSize(fontSize);
  return VLLabelSizeHeight::sizeWithTitle(text, float(width), float(height), attributes);
}

}  // namespace

VLInterestViewCell::VLInterestViewCell(const CGRect& frame) : UICollectionViewCell(frame) {
  // The frames given here are provisional: pictureDidArrive sets them again for each view. The
  // fonts and colours chosen here stay for the life of the cell.
  const CGRect content = contentView()->bounds();
  const bool narrow = VLScreenClass::isNarrow();
  backView_ = std::make_shared<UIView>();
  backView_->setBackgroundColor(Qt::white);
  backView_->layer().setCornerRadius(8);
  // Until the picture arrives the card has no size, and clipping keeps it blank.
  backView_->setClipsToBounds(true);
  contentView()->addSubview(backView_);
  cellImageView_ = std::make_shared<UIImageView>();
  cellImageView_->setContentMode(UIViewContentMode::ScaleAspectFill);
  cellImageView_->setClipsToBounds(true);
  artTitleLabel_ = std::make_shared<UILabel>();
  artTitleLabel_->setFont(UIFont::systemFontOfSize(VLFontScale::kBody));
  artTitleLabel_->setNumberOfLines(0);
  artTitleLabel_->setTextColor(VLPalette::kLabelText);
  sortBtn_ = std::make_shared<VLInterestViewCellButton>(CGRect(10, content.height() - 10, 40, 20));
  sortBtn_->setTitleColor(VLPalette::kAccentText, UIControlState::Normal);
  sortBtn_->titleLabel()->setFont(
      UIFont::systemFontOfSize(narrow ? VLFontScale::kSmallCaption : VLFontScale::kCaption));
  readNumberImageView_ = std::make_shared<UIImageView>(UIImage::imageNamed(QStringLiteral("浏览量.png")));
  readNumberImageView_->setFrame(CGRect(content.width() / 2 - 10, sortBtn_->frame().top() + 5, 20, 10));
  readNumberLabel_ = std::make_shared<UILabel>(
      CGRect(readNumberImageView_->frame().left() + 24, readNumberImageView_->frame().top() - 2, 20, 13));
  readNumberLabel_->setTextColor(VLPalette::kDetailText);
  readNumberLabel_->setFont(UIFont::systemFontOfSize(narrow ? 9 : 11));
  readNumberLabel_->setTextAlignment(NSTextAlignment::Left);
  timeLabel_ = std::make_shared<UILabel>(
      CGRect(readNumberLabel_->frame().right() + 5, readNumberImageView_->frame().top(), 40, 13));
  timeLabel_->setTextAlignment(NSTextAlignment::Center);
  timeLabel_->setTextColor(VLPalette::kDetailText);
  timeLabel_->setFont(readNumberLabel_->font());
  // The views go into backView_, not the content view, so that its clipping hides them while it
  // has no size.
  for (const auto& view : std::initializer_list<std::shared_ptr<UIView>>{
           cellImageView_, artTitleLabel_, sortBtn_, readNumberImageView_, readNumberLabel_, timeLabel_})
    backView_->addSubview(view);
}

// The 30 covers the side insets and the gap between two columns: a screen 320 wide gives 145, one
// 375 wide gives 172.5.
CGFloat VLInterestViewCell::columnWidth() { return (VLScreenClass::width() - 30) / 2; }

CGSize VLInterestViewCell::cardSize(const CGSize& pictureSize, CGFloat titleHeight) {
  const CGFloat c = columnWidth();
  // Scales the picture to the column width and keeps its proportions; a width of zero counts as no
  // picture and avoids the division. In a 145 wide column, a 300 x 200 picture becomes about 96.7
  // high, and with a title of 40 the card is about 186.7 high.
  const CGFloat picture = pictureSize.width() > 0 ? c * pictureSize.height() / pictureSize.width() : 0;
  return CGSize(c, titleHeight + picture + 30 + 20);
}

void VLInterestViewCell::setInterestCellWithModel(const std::shared_ptr<VLColumnModel>& model,
                                                  const NSIndexPath& andIndexPath) {
  if (!model) return;
  // Brings the content view's bounds up to date before the title is measured against their width.
  contentView()->layoutIfNeeded();
  shown_ = model;
  const CGRect titleRect =
      interestTextRect(model->pageTitle, VLFontScale::kBody, contentView()->bounds().width() - 20, 300);
  const CGRect countRect =
      interestTextRect(QString::number(VLServerNumber::count(model->readNumber)), VLFontScale::kFine, 80, 13);
  // The measured rectangles travel with the request, so the later layout uses the values of this
  // model even if the cell has been refilled since.
  auto arrived = [weak = weakSelf(this), model, andIndexPath, titleRect, countRect](
                     const std::shared_ptr<UIImage>& image, const CGSize& size) {
    auto cell = weak.lock();
    // A reused cell may show another article by now; comparing models drops the late picture's
    // layout. A load without an image also changes nothing here.
    if (!cell || !image || cell->shown_.lock() != model) return;
    cell->pictureDidArrive(model, andIndexPath, size, titleRect, countRect);
  };
  cellImageView_->setImageWithURL(QUrl(model->imageSrc), UIImage::imageNamed(QStringLiteral("载入中小图")),
                                  std::move(arrived));
}

void VLInterestViewCell::pictureDidArrive(const std::shared_ptr<VLColumnModel>& model, const NSIndexPath& indexPath,
                                          const CGSize& pictureSize, const CGRect& titleRect, const CGRect& countRect) {
  const CGFloat W = VLScreenClass::width();
  const CGFloat contentWidth = contentView()->bounds().width();
  const CGSize card = cardSize(pictureSize, titleRect.height());
  backView_->setFrame(CGRect(0, 0, card.width(), card.height()));
  // Takes the title and the fixed 50 off again, which leaves the scaled picture height from
  // cardSize.
  cellImageView_->setFrame(CGRect(0, 0, card.width(), card.height() - 20 - 30 - titleRect.height()));
  artTitleLabel_->setFrame(CGRect(10, cellImageView_->frame().bottom() + 10, titleRect.width(), titleRect.height()));
  artTitleLabel_->setText(model->pageTitle);
  artTitleLabel_->setAttributedText(VLLabelSizeHeight::lineSpacing(model->pageTitle, 3));
  artTitleLabel_->setAdjustsFontSizeToFitWidth(true);
  // Has to come before the button row is placed, because that row hangs from the fitted bottom of
  // the label, and the icon, count and date follow from the row in turn.
  artTitleLabel_->sizeToFit();
  sortBtn_->setTitle(model->thirdTypeName, UIControlState::Normal);
  // Ends at the middle of the card: for a screen width of 320 it is 62.5 wide from 10, so it stops
  // at 72.5 of 145.
  sortBtn_->setFrame(CGRect(10, artTitleLabel_->frame().bottom() + 10, (W - 30) / 4 - 10, 20));
  readNumberImageView_->setFrame(CGRect(contentWidth / 2 - 10, sortBtn_->frame().top() + 5, 20, 10));
  const CGRect icon = readNumberImageView_->frame();
  readNumberLabel_->setFrame(CGRect(icon.left() + 24, icon.top() - 2, countRect.width(), 13));
  readNumberLabel_->setText(QString::number(VLServerNumber::count(model->readNumber)));
  readNumberLabel_->setAdjustsFontSizeToFitWidth(true);
  const CGFloat dateLeft =
      VLScreenClass::isNarrow() ? readNumberLabel_->frame().right() - 2 : readNumberLabel_->frame().right() + 5;
  timeLabel_->setFrame(CGRect(dateLeft, icon.top() - 2, 40, 13));
  timeLabel_->setText(model->pageDate);
  // Ends the cycle: the report below gets the item reloaded, which fills a cell and brings the
  // picture here again, this time with an unchanged size.
  if (model->imageSize == QSizeF(card.width(), card.height())) return;
  // Stored before the report, because the new layout pass reads the size from the model.
  model->imageSize = QSizeF(card.width(), card.height());
  if (auto delegate = delegate_.lock()) delegate->setCellSizeWithIndexPath(indexPath);
}
