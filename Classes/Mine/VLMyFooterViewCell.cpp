/*
 * Builds the row's fixed layout once, then refills it for whichever article it shows. A fill takes
 * the picture from the network or from stored bytes, and a counter shared with the decoding
 * callback keeps a late picture out of a row that has moved on. The marked state is kept apart
 * from the check mark view, which is created on first entry to edit mode, so a row can be marked
 * before that view exists.
 */
#include "VLMyFooterViewCell.h"

#include "VLStoredCover.h"

#include "Foundation/WeakSelf.h"
#include "Other/UITopLable.h"
#include "Other/VLCommonSingleValueModel.h"
#include "Other/VLFontScale.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLMyCollectionDataModel.h"
#include "Other/VLPalette.h"
#include "UIKit/CALayer.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UIViewAnimation.h"

#include <QUrl>

namespace {


}  // namespace

VLMyFooterViewCell::VLMyFooterViewCell(UITableViewCellStyle style, const QString& reuseIdentifier)
    : UITableViewCell(style, reuseIdentifier) {
  const CGFloat W = UIScreen::mainScreen().bounds().width();
  setFrame(CGRect(0, 0, W, kHeight));
  contentView()->setFrame(CGRect(0, 0, W, kHeight));
  customImageView_ = std::make_shared<UIImageView>(CGRect(12, 0, 80, 59));
  // Centres the 59-point picture in the 90-point row, so it spans 15.5 to 74.5. The title and tag
  // are placed from this frame, so it has to be final before it is read.
  customImageView_->setCenter(CGPoint(customImageView_->center().x(), kHeight / 2));
  contentView()->addSubview(customImageView_);
  const CGRect image = customImageView_->frame();
  // On a screen 320 wide the title starts at 12 + 80 + 7 = 99 and is 320 - 24 - 80 - 7 = 209 wide.
  // It ends at 308, which leaves the same 12 points as on the left.
  titleLable_ = std::make_shared<UITopLable>(CGRect(image.right() + 7, image.top(), W - 24 - image.width() - 7, 82));
  titleLable_->setVerticalAlignment(0);
  titleLable_->setNumberOfLines(1);
  titleLable_->setFont(UIFont::systemFontOfSize(VLFontScale::kSmallTitle));
  titleLable_->setTextColor(VLPalette::kText);
  contentView()->addSubview(titleLable_);
  // The picture's height serves as the tag's top: it spans 59 to 74, about level with the
  // picture's lower edge.
  TypeBtn_ = std::make_shared<UIButton>(CGRect(titleLable_->frame().x(), image.height(), 50, 15));
  TypeBtn_->setTitle(QStringLiteral("类别"), UIControlState::Normal);
  TypeBtn_->setTitleColor(VLPalette::kDetailText, UIControlState::Normal);
  TypeBtn_->titleLabel()->setFont(UIFont::systemFontOfSize(VLFontScale::kFine));
  TypeBtn_->titleLabel()->setTextAlignment(NSTextAlignment::Center);
  TypeBtn_->layer().setBorderWidth(1);
  TypeBtn_->layer().setBorderColor(VLPalette::kDetailText);
  TypeBtn_->layer().setCornerRadius(3);
  if (VLCommonSingleValueModel::newinstance()->DeviceModel.contains(QStringLiteral("iPhone 4"))) {
    TypeBtn_->setTitleEdgeInsets(UIEdgeInsets{2, 0, 0, 0});
  }
  contentView()->addSubview(TypeBtn_);
  const CGRect tag = TypeBtn_->frame();
  timeLable_ = std::make_shared<UILabel>(CGRect(tag.x() + 70, tag.y(), W - tag.right(), 15));
  timeLable_->setTextColor(VLPalette::kDetailText);
  timeLable_->setFont(UIFont::systemFontOfSize(VLFontScale::kBody));
  timeLable_->setTextAlignment(NSTextAlignment::Center);
  contentView()->addSubview(timeLable_);
}

void VLMyFooterViewCell::setUsualCellWithModel(const VLMyCollectionDataModel& model) {
  // Counted before the login check, so a fill from the network also outdates a stored cover still
  // being decoded for the row.
  ++filling_;
  if (VLLoginSingle::newinstance()->isLogined) {
    customImageView_->setImageWithURL(QUrl(model.imageSrc), UIImage::imageNamed(QStringLiteral("载入中小图")));
  } else {
    // A recycled row may still be downloading for its former article; left running, that picture
    // could replace the stored one.
    customImageView_->cancelImageLoad();
    showStoredCover(model.imageData);
  }
  titleLable_->setText(model.pageTitle);
  TypeBtn_->setTitle(model.thirdTypeName, UIControlState::Normal);
  timeLable_->setText(model.date);
}

void VLMyFooterViewCell::showStoredCover(const QByteArray& bytes) {
  const CGSize size = customImageView_->bounds().size();
  auto cover = VLStoredCover::cached(bytes, size);
  // On a cache miss this sets null, which clears the former article's picture while the new one is
  // decoded.
  customImageView_->setImage(cover);
  if (cover) return;
  // A decode started at filling 5 is dropped if the row has reached 6 by then, or if the cell is
  // gone.
  VLStoredCover::load(bytes, size, [weak = weakSelf(this), filling = filling_](const std::shared_ptr<UIImage>& cover) {
    auto cell = weak.lock();
    if (cell && cell->filling_ == filling) cell->customImageView_->setImage(cover);
  });
}

void VLMyFooterViewCell::setChecked(bool checked) {
  if (checkImageView_) {
    checkImageView_->setImage(
        UIImage::imageNamed(checked ? QStringLiteral("chosen_hollow") : QStringLiteral("chosen_white")));
  }
  // Kept even without a check mark view; setEditing() paints it once the view exists.
  checked_ = checked;
}

void VLMyFooterViewCell::setCheckImageViewCenter(const CGPoint& center, double alpha, bool animated) {
  if (!checkImageView_) return;
  auto mark = checkImageView_;
  const auto move = [mark, center, alpha] {
    mark->setCenter(center);
    mark->setAlpha(alpha);
  };
  if (!animated) return move();
  UIViewAnimation::animateWithDuration(
      kSlideSeconds, 0, UIViewAnimationOptions::BeginFromCurrentState | UIViewAnimationOptions::CurveEaseInOut, move);
}

void VLMyFooterViewCell::setEditing(bool editing, bool animated) {
  // Compared before the base call changes isEditing(). A repeated call must stop here, as it would
  // restart the slide or clear the mark.
  if (editing == isEditing()) return;
  // Views added by the base call come after this index. The check mark is added after the loop, so
  // it is not hidden with them.
  const size_t before = subviews().size();
  UITableViewCell::setEditing(editing, animated);
  // The row shows its own check mark: what the base cell adds for editing (its delete control) stays hidden.
  for (size_t i = before; i < subviews().size(); ++i) subviews()[i]->setHidden(true);
  const CGFloat middle = bounds().height() / 2;
  if (editing) {
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    auto background = std::make_shared<UIView>();
    background->setBackgroundColor(Qt::white);
    setBackgroundView(background);
    if (!checkImageView_) {
      checkImageView_ = std::make_shared<UIImageView>(UIImage::imageNamed(QStringLiteral("chosen_white")));
      addSubview(checkImageView_);
    }
    // Puts the mark just outside the left edge without animation, so that the next call has a
    // place to slide from: a mark 20 wide starts centred at -10.
    setCheckImageViewCenter(CGPoint(-checkImageView_->frame().width() / 2, middle), 0, false);
    setCheckImageViewCenter(CGPoint(20.5, middle), 1, animated);
    setChecked(checked_);
    return;
  }
  // Clears the flag alone, so the mark keeps its picture while it slides out; the next entry
  // repaints it from checked_.
  checked_ = false;
  if (checkImageView_) setCheckImageViewCenter(CGPoint(-checkImageView_->frame().width() / 2, middle), 0, animated);
}
