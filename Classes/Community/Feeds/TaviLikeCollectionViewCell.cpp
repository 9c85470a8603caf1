/*
 * Draws one slot in either of two states, a liker's portrait or the "more" picture, using a single
 * image view for both. showLiker and showMore set showsMore_ and then call placePortrait, which
 * reads it to choose frame and corners; layoutSubviews calls it again so the picture stays centred
 * when the slot's size changes.
 */
#include "TaviLikeCollectionViewCell.h"

#include "TaviBundleImage.h"

#include "UIKit/UITapGestureRecognizer.h"

namespace {

// Half of 23 - 20, so the larger "more" picture keeps the portrait's centre.
constexpr double kMoreShift = 1.5;

}  // namespace

TaviLikeCollectionViewCell::TaviLikeCollectionViewCell(const CGRect& frame) : UICollectionViewCell(frame) {
  portrait_ = TaviImageView::imageViewWithFrame(CGRect(portraitOrigin(), CGSize(kPortraitSide, kPortraitSide)));
  portrait_->setImage(taviBundleImage(QStringLiteral("fale")));
  contentView()->addSubview(portrait_);
  contentView()->setBackgroundColor(Qt::white);
  addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([this](UIGestureRecognizer&) { didSelectedIndex(); }));
}

CGPoint TaviLikeCollectionViewCell::portraitOrigin() const {
  return CGPoint((bounds().width() - kPortraitSide) / 2, (bounds().height() - kPortraitSide) / 2);
}

void TaviLikeCollectionViewCell::showLiker(const CommunityUserRef& liker) {
  showsMore_ = false;
  placePortrait();
  const qint64 gender = liker ? liker->gender : 0;
  // A null liker gives a null string, which sets just the gender 0 placeholder and loads nothing.
  portrait_->setImageURL(liker ? liker->iconUrlStrWithType(0) : QString(), TaviImageView::placeHolderImageGender(gender));
}

void TaviLikeCollectionViewCell::showMore() {
  showsMore_ = true;
  // A reused slot may still be loading a portrait, which would otherwise replace the "more"
  // picture.
  portrait_->cancelLoading();
  portrait_->setImage(taviBundleImage(QStringLiteral("tv_more")));
  placePortrait();
}

void TaviLikeCollectionViewCell::placePortrait() {
  const CGPoint origin = portraitOrigin();
  if (showsMore_) {
    portrait_->setFrame(CGRect(origin.x() - kMoreShift, origin.y() - kMoreShift, kMoreSide, kMoreSide));
    // Undoes the rounding a reused slot kept from its time as a portrait.
    portrait_->layer().setCornerRadius(0);
    return;
  }
  portrait_->setFrame(CGRect(origin, CGSize(kPortraitSide, kPortraitSide)));
  portrait_->layer().setCornerRadius(kPortraitSide / 2);
  portrait_->setClipsToBounds(true);
}

void TaviLikeCollectionViewCell::layoutSubviews() {
  UICollectionViewCell::layoutSubviews();
  placePortrait();
}

void TaviLikeCollectionViewCell::didSelectedIndex() {
  if (didSelectedAtIndexPath_) didSelectedAtIndexPath_(indexPath_);
}
