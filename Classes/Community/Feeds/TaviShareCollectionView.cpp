/*
 * Shows a row of share targets over the key window and reports the one tapped. create builds the
 * title and the row, and the platform table fills three parallel lists from which the row makes
 * its cells. A tapped cell leads to selectTile, which hands the post to the login handler, closes
 * the panel and informs the owner. shareViewShow and dismiss put the panel into a dimming view and
 * take it out again, so one panel can be shown repeatedly.
 */
#include "TaviShareCollectionView.h"

#include "TaviBundleImage.h"
#include "TaviCollectionViewCell.h"
#include "TaviCommunityText.h"
#include "TaviLoginManager.h"
#include "TaviNoticeQuote.h"

#include "Foundation/WeakSelf.h"
#include "Other/TaviTools.h"
#include "Other/VLFontScale.h"
#include "Other/VLPalette.h"
#include "UIKit/UIApplication.h"
#include "UIKit/UICollectionViewFlowLayout.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UITapGestureRecognizer.h"
#include "UIKit/UIViewAnimation.h"
#include "UIKit/UIWindow.h"

namespace {

struct SharePlatform {
  const char16_t* image;
  const char16_t* title;
  const char16_t* name;
};

// The order here is the order of the tiles. The title is displayed, while the name is the
// identifier passed to the login handler.
const SharePlatform kPlatforms[] = {
    {u"tv_sina_logo", u"新浪微博", u"sina"},   {u"tv_friend_logo", u"朋友圈", u"wxtimeline"},
    {u"tv_wechat_logo", u"微信", u"wxsession"}, {u"tv_qzone_logo", u"Qzone", u"qzone"},
    {u"tv_qq_logo", u"QQ", u"qq"},
};

}  // namespace

std::shared_ptr<TaviShareCollectionView> TaviShareCollectionView::create(const CGRect& frame) {
  auto panel = std::make_shared<TaviShareCollectionView>(frame);
  // Kept out of the constructor because the setup calls sharedSelf, and an object has no shared
  // owner until make_shared returns.
  panel->resetSubViewsFrame();
  return panel;
}

TaviShareCollectionView::TaviShareCollectionView(const CGRect& frame) : UIView(frame) {
  setBackgroundColor(Qt::white);
}

void TaviShareCollectionView::resetSubViewsFrame() {
  // Makes repeated calls possible: the old subviews go before new ones are built, and the lists
  // are cleared below so that tiles are not doubled.
  if (titleLabel_) titleLabel_->removeFromSuperview();
  if (shareCollectionView_) shareCollectionView_->removeFromSuperview();
  const double w = bounds().width();
  const double h = bounds().height();
  titleLabel_ = std::make_shared<UILabel>(CGRect(0, 5, w, kTitleHeight));
  titleLabel_->setTextAlignment(NSTextAlignment::Center);
  titleLabel_->setFont(TaviNoticeQuote::font(VLFontScale::kMediumTitle));
  titleLabel_->setTextColor(VLPalette::kSecondaryText);
  titleLabel_->setText(taviCommunityText(QStringLiteral("share_to"), QStringLiteral("分享至")));
  addSubview(titleLabel_);
  // At a width of 320 a tile is about 69.4 wide. Four tiles with their gaps take about 286, so the
  // fifth is cut near its middle and the row has to scroll.
  const double side = w / kTileDivisor;
  auto layout = std::make_shared<UICollectionViewFlowLayout>();
  layout->setItemSize(CGSize(side, side));
  layout->setMinimumInteritemSpacing(kTileSpacing);
  layout->setMinimumLineSpacing(kTileSpacing);
  layout->setScrollDirection(UICollectionViewScrollDirection::Horizontal);
  // Centres the row in the space left by the title height. For a panel of 320 by 120 the top is 45
  // + 30 - 34.7, about 40.3.
  shareCollectionView_ =
      std::make_shared<UICollectionView>(CGRect(0, (h - kTitleHeight) / 2 + kTitleHeight - side / 2, w, side), layout);
  shareCollectionView_->setBackgroundColor(Qt::white);
  // In UIKit a status bar tap scrolls to the top only if a single visible scroll view allows it,
  // so this row opts out in favour of the list behind.
  shareCollectionView_->setScrollsToTop(false);
  shareCollectionView_->registerClass<TaviCollectionViewCell>(kCellIdentifier);
  shareCollectionView_->setDataSource(std::static_pointer_cast<UICollectionViewDataSource>(sharedSelf(this)));
  shareCollectionView_->setDelegate(std::static_pointer_cast<UICollectionViewDelegate>(sharedSelf(this)));
  addSubview(shareCollectionView_);
  imageNameList_.clear();
  titleList_.clear();
  platformArray_.clear();
  for (const SharePlatform& platform : kPlatforms) {
    imageNameList_.append(QString::fromUtf16(platform.image));
    titleList_.append(QString::fromUtf16(platform.title));
    platformArray_.append(QString::fromUtf16(platform.name));
  }
}

void TaviShareCollectionView::reloadData() { shareCollectionView_->reloadData(); }

qint64 TaviShareCollectionView::numberOfItemsInSection(UICollectionView&, qint64) { return imageNameList_.size(); }

std::shared_ptr<UICollectionViewCell> TaviShareCollectionView::cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                                      const NSIndexPath& indexPath) {
  auto cell = std::static_pointer_cast<TaviCollectionViewCell>(
      collectionView.dequeueReusableCellWithReuseIdentifier(kCellIdentifier, indexPath));
  const qint64 row = indexPath.row();
  cell->setIndex(row);
  // value() yields an empty string for a row outside the list, where at() would assert.
  cell->portrait()->setImage(taviBundleImage(imageNameList_.value(row)));
  cell->titleLabel()->setText(titleList_.value(row));
  // Set again on each dequeue, so a reused cell reports its present index path and not its
  // previous one. The weak capture keeps the cell from holding the panel that holds it.
  cell->setDidSelectedIndex([weak = weakSelf(this), indexPath](qint64) {
    if (auto self = weak.lock()) self->selectTile(indexPath);
  });
  return cell;
}

void TaviShareCollectionView::selectTile(const NSIndexPath& indexPath) {
  auto handler = TaviLoginManager::getLoginHandler();
  auto screen = shareViewController_.lock();
  // Without a handler, a live sharing screen or support for the operation, only this step is
  // skipped; the panel still closes and the owner is still told. The post is held weakly, so the
  // handler can receive a null one.
  if (handler && screen && handler->answers(TaviLoginOperation::DidSelectPlatform))
    handler->didSelectPlatform(platformArray_.value(indexPath.row()), feed_.lock(), *screen);
  dismiss();
  if (didSelectedIndex_) didSelectedIndex_(indexPath);
}

void TaviShareCollectionView::shareViewShow() {
  // Undoes what an earlier dismiss left behind, since that ends with alpha 0. Without a key window
  // the panel stays detached and nothing is shown.
  removeFromSuperview();
  setHidden(false);
  setAlpha(1);
  auto window = UIApplication::sharedApplication().keyWindow();
  if (!window) return;
  dimmingView_ = std::make_shared<UIView>(window->bounds());
  dimmingView_->setBackgroundColor(Qt::transparent);
  dimmingView_->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weak = weakSelf(this)](UIGestureRecognizer& tap) {
    auto self = weak.lock();
    // Taps on the panel itself are the tiles'.
    if (self && !self->frame().contains(tap.locationInView(self->dimmingView_.get()))) self->dismiss();
  }));
  window->addSubview(dimmingView_);
  dimmingView_->addSubview(sharedSelf(this));
  const CGSize screen = UIScreen::mainScreen().bounds().size();
  const double height = frame().height();
  // The start position has to be set before the animation. On a screen 568 high, a panel of 120
  // moves from y 568 to 448.
  setFrame(CGRect(0, screen.height(), screen.width(), height));
  UIViewAnimation::animateWithDuration(kShowDuration, 0, UIViewAnimationOptions::CurveEaseOut,
                                       [weak = weakSelf(this), screen, height] {
                                         auto self = weak.lock();
                                         if (!self) return;
                                         self->dimmingView_->setBackgroundColor(VLPalette::kDimmed);
                                         self->setFrame(CGRect(0, screen.height() - height, screen.width(), height));
                                       });
}

void TaviShareCollectionView::dismiss() {
  // Fades the panel without sliding it. The views are removed in the completion, since removing
  // them earlier would cut the fade off.
  UIViewAnimation::animateWithDuration(
      kDismissDuration, [weak = weakSelf(this)] {
        if (auto self = weak.lock()) self->setAlpha(0);
      },
      [weak = weakSelf(this)](bool) {
        auto self = weak.lock();
        if (!self) return;
        if (self->dimmingView_) self->dimmingView_->removeFromSuperview();
        self->removeFromSuperview();
        // From here dimmingView() is null; the next shareViewShow makes a new one.
        self->dimmingView_.reset();
      });
}
