/*
 * Shows a channel's articles as cards in a cascade layout, with a banner over the room its header
 * reserves. The view is built first, then handed to the shared channel setup; replies go through
 * the channel loader with the card and banner lists, and the collection is reloaded when the page
 * changes. Card sizes live in the article models: a cell stores its measured size there and
 * reports the index path, and the item is reloaded so that the layout reads the new size.
 */
#include "VLInterestCollectionViewController.h"

#include "CascadeFlowLayout.h"
#include "VLArticleOpener.h"
#include "VLChannelLoader.h"
#include "VLColumnScrollerView.h"
#include "VLInterestViewCell.h"

#include "Foundation/RunLoop.h"
#include "Foundation/WeakSelf.h"
#include "Kits/AnalyticsKit.h"
#include "Other/VLServerNumber.h"
#include "Other/VLWebviewInfoModel.h"
#include "UIKit/UIScreen.h"

namespace {

const QString kInterestCellIdentifier = QStringLiteral("INTERESTCLL");
// An unmeasured card: the layout scales it to the column width.
constexpr CGFloat kUnmeasuredCardWidth = 150, kUnmeasuredCardHeight = 185;
// How far above the screen's middle the empty state starts.
constexpr CGFloat kInterestEmptyStateRise = 170;

}  // namespace

VLInterestCollectionViewController::VLInterestCollectionViewController(std::shared_ptr<UICollectionViewLayout>) {}
VLInterestCollectionViewController::~VLInterestCollectionViewController() = default;

std::shared_ptr<UICollectionView> VLInterestCollectionViewController::collectionView() {
  // Called for its side effect: it loads the view if needed, and loadView is what fills
  // collectionView_.
  view();
  return collectionView_;
}

void VLInterestCollectionViewController::loadView() { buildInterstedView(); }

void VLInterestCollectionViewController::buildInterstedView() {
  layout_ = std::make_shared<CascadeFlowLayout>();
  // The left and right 10 are part of the 30 that VLInterestViewCell::columnWidth takes off the
  // screen width, so a change here has to be matched there.
  layout_->setSectionInset(UIEdgeInsets{10, 10, 10, 10});
  collectionView_ = std::make_shared<UICollectionView>(UIScreen::mainScreen().bounds(), layout_);
  auto self = sharedSelf(this);
  collectionView_->setDataSource(std::static_pointer_cast<UICollectionViewDataSource>(self));
  collectionView_->setDelegate(std::static_pointer_cast<CascadeFlowLayoutDelegate>(self));
  collectionView_->setScrollsToTop(false);
  collectionView_->setScrollEnabled(true);
  collectionView_->setShowsVerticalScrollIndicator(false);
  collectionView_->setBackgroundColor(Qt::white);
  collectionView_->registerClass<VLInterestViewCell>(kInterestCellIdentifier);
  setView(collectionView_);
}

void VLInterestCollectionViewController::viewDidLoad() {
  UIViewController::viewDidLoad();
  // Has to follow loadView, since it passes on the collection view built there.
  setUpChannel(sharedSelf(this), collectionView_, kInterestEmptyStateRise);
}

void VLInterestCollectionViewController::takeReply(const QJsonObject& reply, VLColumnAllData& parser, bool first) {
  VLChannelLoader::takePage(reply, parser, first, itemNumber(), columnTypeArray_, columnScrollerImageArray_);
}

// Empties the cards only: the banner is redrawn from the pictures it already has, and the
// collection itself is reloaded in pageDidChange.
void VLInterestCollectionViewController::clearList() {
  columnTypeArray_.clear();
  showBanner();
}

void VLInterestCollectionViewController::pageDidChange(bool) { collectionView_->reloadData(); }

void VLInterestCollectionViewController::viewWillAppear(bool animated) {
  UIViewController::viewWillAppear(animated);
  beginPageViews();
}

void VLInterestCollectionViewController::viewWillDisappear(bool animated) {
  UIViewController::viewWillDisappear(animated);
  endPageViews();
}

// The test for an empty picture list has to agree with heightForHeaderInSection: a banner without
// header room would cover the first cards, and room without a banner would leave a gap.
void VLInterestCollectionViewController::showBanner() {
  scrollerView_->buildScrollerViewImagesWith(columnScrollerImageArray_);
  // The layout's header keeps the room above the cards; the banner lies over it.
  if (!columnScrollerImageArray_.isEmpty()) {
    collectionView_->addSubview(scrollerView_);
  } else {
    scrollerView_->removeFromSuperview();
  }
}

qint64 VLInterestCollectionViewController::numberOfItemsInSection(UICollectionView&, qint64) {
  return columnTypeArray_.size();
}

std::shared_ptr<UICollectionViewCell> VLInterestCollectionViewController::cellForItemAtIndexPath(
    UICollectionView& collectionView, const NSIndexPath& indexPath) {
  auto cell = collectionView.dequeueReusableCellWithReuseIdentifier(kInterestCellIdentifier, indexPath);
  auto card = std::dynamic_pointer_cast<VLInterestViewCell>(cell);
  if (!card || indexPath.item() < 0 || indexPath.item() >= columnTypeArray_.size()) return cell;
  // Set before the model, because the cell reports its size through the delegate once the picture
  // arrives, and a report made during the fill would otherwise be lost.
  card->setDelegate(std::static_pointer_cast<VLInterestViewCellDelegate>(sharedSelf(this)));
  card->setSelected(false);
  card->setInterestCellWithModel(columnTypeArray_.at(indexPath.item()), indexPath);
  return card;
}

CGSize VLInterestCollectionViewController::sizeForItemAtIndexPath(UICollectionView&, CascadeFlowLayout&,
                                                                  const NSIndexPath& indexPath) {
  const qint64 i = indexPath.item();
  // An index outside the list gives a default QSizeF, which is -1 x -1, and so ends in the same
  // fallback as an unmeasured article. In a 145 wide column the fallback of 150 x 185 comes out
  // about 179 high.
  const QSizeF size = i >= 0 && i < columnTypeArray_.size() ? columnTypeArray_.at(i)->imageSize : QSizeF();
  if (size.width() <= 0 && size.height() <= 0) return CGSize(kUnmeasuredCardWidth, kUnmeasuredCardHeight);
  return CGSize(size.width(), size.height());
}

std::optional<CGFloat> VLInterestCollectionViewController::heightForHeaderInSection(UICollectionView&,
                                                                                    CascadeFlowLayout&,
                                                                                    qint64 section) {
  return section == 0 && !columnScrollerImageArray_.isEmpty() ? scrollerView_->frame().height() : 0;
}

std::optional<CGFloat> VLInterestCollectionViewController::heightForFooterInSection(UICollectionView&,
                                                                                    CascadeFlowLayout&, qint64) {
  return 0.00000001;
}

void VLInterestCollectionViewController::setCellSizeWithIndexPath(const NSIndexPath& indexPath) {
  // After the current layout pass, not inside the picture loader's report.
  RunLoop::main().post([weak = weakSelf(this), indexPath] {
    // By the time this runs the page may be gone or its list shorter, so both are checked again.
    // The reload makes the layout ask sizeForItemAtIndexPath, which now finds the size the cell
    // stored in the model.
    auto page = weak.lock();
    if (page && indexPath.item() < page->columnTypeArray_.size())
      page->collectionView_->reloadItemsAtIndexPaths({indexPath});
  });
}

void VLInterestCollectionViewController::didSelectItemAtIndexPath(UICollectionView& collectionView,
                                                                  const NSIndexPath& indexPath) {
  const qint64 i = indexPath.item();
  if (i < 0 || i >= columnTypeArray_.size()) return;
  const auto model = columnTypeArray_.at(i);
  AnalyticsKit::event(QStringLiteral("clickArticle"));
  // Called before the count is stepped, so the record is filled from the article with its count as
  // it stood before this tap.
  VLWebviewInfoModel::newinstance()->setWebviewInfoColumnModel(*model);
  // The list shares this model, so the reload below can show the raised count without asking the
  // server again.
  model->readNumber = VLServerNumber::stepped(model->readNumber, 1);
  collectionView.reloadData();
  VLArticleOpener::pushArticleScreen(*this, true);
}
