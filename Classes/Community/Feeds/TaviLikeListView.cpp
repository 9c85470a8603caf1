/*
 * Lays out a row of like icon, like count and a horizontal strip of likers, and turns taps on the
 * strip into delegate calls. The row is its strip's data source and delegate. measureSlots derives
 * the strip's start and the slot limit itemCount_ from the current width, and the spacing, the
 * item count, the choice between portrait and "more" and the meaning of a tap all follow from that
 * limit. reloadViewsWithfeed brings in new data; layoutSubviews refits the strip when the width
 * changes.
 */
#include "TaviLikeListView.h"

#include "TaviBundleImage.h"
#include "TaviLayerFont.h"
#include "TaviLikeCollectionViewCell.h"

#include "Foundation/WeakSelf.h"
#include "Other/TaviTools.h"
#include "Other/VLFontScale.h"
#include "Other/VLPalette.h"
#include "UIKit/UIButton.h"
#include "UIKit/UICollectionView.h"
#include "UIKit/UICollectionViewFlowLayout.h"
#include "UIKit/UILabel.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kIconWidth = 14;
constexpr double kIconHeight = 12;
constexpr double kIconDrop = 0.5;
constexpr double kCountGap = 3;
constexpr double kLikeCountWidth = 16;
constexpr double kStripGap = 5;
// The strip's right edge runs this far into a right margin that otherwise equals
// likeButtonOriginX_.
constexpr double kStripOverhang = 3;
constexpr double kSpacingTrim = 0.4;

}  // namespace

std::shared_ptr<TaviLikeListView> TaviLikeListView::make(const CGRect& frame) {
  auto row = std::make_shared<TaviLikeListView>(frame);
  // Done here because the constructor has no shared pointer to the row yet; a row built without
  // make shows no likers.
  row->likeUserListView_->setDataSource(std::static_pointer_cast<UICollectionViewDataSource>(row));
  row->likeUserListView_->setDelegate(std::static_pointer_cast<UICollectionViewDelegateFlowLayout>(row));
  return row;
}

TaviLikeListView::TaviLikeListView(const CGRect& frame) : UIView(frame) {
  const double height = frame.height();
  likeButtonOriginY_ = (height - kIconHeight) / 2;

  likeButton_ = UIButton::buttonWithType(UIButtonType::Custom);
  likeButton_->setFrame(CGRect(likeButtonOriginX_, likeButtonOriginY_ + kIconDrop, kIconWidth, kIconHeight));
  likeButton_->setBackgroundImage(taviBundleImage(QStringLiteral("tv_like-")), UIControlState::Normal);
  addSubview(likeButton_);

  likeCountLabel_ = std::make_shared<UILabel>(
      CGRect(likeButtonOriginX_ + kIconHeight + kCountGap, likeButtonOriginY_, kLikeCountWidth, kIconHeight));
  likeCountLabel_->setTextColor(VLPalette::kSecondaryText);
  likeCountLabel_->setTextAlignment(NSTextAlignment::Center);
  likeCountLabel_->setText(QStringLiteral("0"));
  likeCountLabel_->setFont(taviLayerFont(VLFontScale::kCaption));
  addSubview(likeCountLabel_);

  // Needs the count label's frame, and must come before columnSpacing and stripWidth, which read
  // the values it sets.
  measureSlots();
  itemSize_ = CGSize(std::max(height, kSlotMinimum), height);
  layout_ = std::make_shared<UICollectionViewFlowLayout>();
  layout_->setScrollDirection(UICollectionViewScrollDirection::Horizontal);
  layout_->setItemSize(itemSize_);
  layout_->setMinimumInteritemSpacing(0);
  layout_->setMinimumLineSpacing(columnSpacing());

  likeUserListView_ = std::make_shared<UICollectionView>(CGRect(likeViewOriginX_, 0, stripWidth(), height), layout_);
  likeUserListView_->setScrollsToTop(false);
  likeUserListView_->setBackgroundColor(UIColor::clearColor());
  likeUserListView_->registerClass<TaviLikeCollectionViewCell>(kCellIdentifier);
  addSubview(likeUserListView_);
}

double TaviLikeListView::stripWidth() const {
  return bounds().width() - likeButtonOriginX_ - likeViewOriginX_ + kStripOverhang;
}

void TaviLikeListView::measureSlots() {
  // Set first, because stripWidth in the next step subtracts it.
  likeViewOriginX_ = likeCountLabel_->frame().x() + likeCountLabel_->frame().width() + kStripGap;
  // One more than the whole minimum-width slots that fit: a strip 10.5 such slots wide gives
  // floor(11.5) = 11.
  itemCount_ = qint64(std::floor(stripWidth() / kSlotMinimum + 1));
}

double TaviLikeListView::columnSpacing() const {
  const double slotWidth = std::max(bounds().height(), kSlotMinimum);
  // Shares the leftover width among the gaps between slots and the two ends, 12 parts for 11
  // slots. As itemCount_ slots are wider than a strip of positive width, the result is negative
  // and the slots overlap a little.
  return (stripWidth() - slotWidth * double(itemCount_)) / double(itemCount_ + 1) - kSpacingTrim;
}

void TaviLikeListView::reloadViewsWithfeed(const CommunityFeedRef& feed, const QList<CommunityLikeRef>& likeArray) {
  feed_ = feed;
  // The count comes from the feed and not from the list, so it can exceed the number of likers
  // passed in; a null feed shows 0.
  likeCountLabel_->setText(QString::number(feed ? feed->likesCount : 0));
  likeList_ = likeArray;
  likeUserListView_->reloadData();
}

void TaviLikeListView::layoutSubviews() {
  UIView::layoutSubviews();
  const CGRect strip = likeUserListView_->frame();
  // Only a changed width matters here; the strip's y and height are kept as they are.
  if (strip.width() == stripWidth()) return;
  measureSlots();
  likeUserListView_->setFrame(CGRect(likeViewOriginX_, strip.y(), stripWidth(), strip.height()));
  layout_->setMinimumLineSpacing(columnSpacing());
}

qint64 TaviLikeListView::numberOfItemsInSection(UICollectionView&, qint64) {
  if (likeList_.isEmpty()) return 0;
  measureSlots();
  // With a limit of 11, 4 likes give 4 portraits, while 30 likes give 11 slots: 10 portraits and
  // "more".
  return std::min<qint64>(likeList_.size(), itemCount_);
}

std::shared_ptr<UICollectionViewCell> TaviLikeListView::cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                               const NSIndexPath& indexPath) {
  auto cell = collectionView.dequeueReusableCellWithReuseIdentifier(kCellIdentifier, indexPath);
  auto slot = std::dynamic_pointer_cast<TaviLikeCollectionViewCell>(cell);
  if (!slot) return cell;
  slot->setIndexPath(indexPath);
  // Weak, because the row owns the strip and its slots; a strong capture would be a cycle that
  // keeps the row alive.
  slot->setDidSelectedAtIndexPath([weak = weakSelf(this)](const NSIndexPath& tapped) {
    if (auto self = weak.lock()) self->didSelectItemAtIndexPath(tapped);
  });
  // The last slot within the limit is kept for "more", so exactly 11 likes under a limit of 11
  // show 10 portraits. A shorter list never reaches that slot, and the index stays within
  // likeList_.
  if (indexPath.item() < itemCount_ - 1) {
    const CommunityLikeRef& like = likeList_.at(indexPath.item());
    slot->showLiker(like ? like->creator : nullptr);
  } else {
    slot->showMore();
  }
  return cell;
}

std::optional<CGSize> TaviLikeListView::sizeForItemAtIndexPath(UICollectionView& collectionView,
                                                               UICollectionViewLayout&, const NSIndexPath&) {
  // The strip keeps the row's height while its owner folds the row away.
  const double height = collectionView.bounds().height();
  itemSize_ = CGSize(std::max(height, kSlotMinimum), height);
  return itemSize_;
}

void TaviLikeListView::didSelectItemAtIndexPath(const NSIndexPath& indexPath) {
  auto delegate = delegate_.lock();
  // The same test as in cellForItemAtIndexPath, so a tap means what the slot shows; change both
  // together.
  if (indexPath.item() < itemCount_ - 1) {
    // value gives null for an index outside the list, and the tap then reaches no user.
    const CommunityLikeRef like = likeList_.value(indexPath.item());
    if (delegate && like && delegate->answers(TaviClickAction::ClickOnUser))
      delegate->customObjClickOnUser(*this, like->creator);
  } else if (delegate && delegate->answers(TaviClickAction::ClikeOnMoreButton)) {
    delegate->customObjClikeOnMoreButton(*this, nullptr);
  }
  // Runs for portrait and "more" taps alike, even with no delegate.
  if (didSelectedIndex_) didSelectedIndex_(indexPath);
}
