#include "VLInterestCollectionViewController.h"

#include "CascadeFlowLayout.h"
#include "VLArticleOpener.h"
#include "VLChannelLoader.h"
#include "VLColumnScrollerView.h"
#include "VLInterestViewCell.h"
#include "VLNoSubscriptionImageView.h"

#include "Foundation/JSON.h"
#include "Foundation/RunLoop.h"
#include "Kits/AnalyticsKit.h"
#include "Other/VLWebviewInfoModel.h"
#include "Other/VLServerNumber.h"
#include "UIKit/RefreshHeader.h"
#include "UIKit/UIScreen.h"

namespace {

const QString kInterestCellIdentifier = QStringLiteral("INTERESTCLL");
// An unmeasured card: the layout scales it to the column width.
constexpr CGFloat kUnmeasuredCardWidth = 150, kUnmeasuredCardHeight = 185;

}  // namespace

VLInterestCollectionViewController::VLInterestCollectionViewController(std::shared_ptr<UICollectionViewLayout>) {}
VLInterestCollectionViewController::~VLInterestCollectionViewController() = default;

std::shared_ptr<VLInterestCollectionViewController> VLInterestCollectionViewController::interestSelf() {
  return std::static_pointer_cast<VLInterestCollectionViewController>(sharedController());
}

std::shared_ptr<UICollectionView> VLInterestCollectionViewController::collectionView() {
  view();
  return collectionView_;
}

qint64 VLInterestCollectionViewController::pageNumber() const { return loader_ ? loader_->pageNumber() : 0; }
QString VLInterestCollectionViewController::filename() const { return loader_ ? loader_->filename() : QString(); }
std::shared_ptr<VLNoSubscriptionImageView> VLInterestCollectionViewController::noSubscriptionImageview() const {
  return loader_ ? loader_->noSubscriptionImageview() : nullptr;
}
std::shared_ptr<VLDefineGifView> VLInterestCollectionViewController::defineGifView() const {
  return loader_ ? loader_->defineGifView() : nullptr;
}
std::shared_ptr<RefreshFooter> VLInterestCollectionViewController::footer() const {
  return loader_ ? loader_->footer() : nullptr;
}

void VLInterestCollectionViewController::loadView() { buildInterstedView(); }

void VLInterestCollectionViewController::buildInterstedView() {
  layout_ = std::make_shared<CascadeFlowLayout>();
  layout_->setSectionInset(UIEdgeInsets{10, 10, 10, 10});
  collectionView_ = std::make_shared<UICollectionView>(UIScreen::mainScreen().bounds(), layout_);
  auto self = interestSelf();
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
  setTopScrollerView();
  std::weak_ptr<VLInterestCollectionViewController> weak = interestSelf();
  collectionView_->setRefreshHeader(RefreshHeader::headerWithRefreshingBlock([weak] {
    if (auto page = weak.lock()) page->updateFocus();
  }));
  makeLoader();
}

void VLInterestCollectionViewController::makeLoader() {
  std::weak_ptr<VLInterestCollectionViewController> weak = interestSelf();
  VLChannelLoader::Page page;
  page.take = [weak](const QJsonObject& reply, VLColumnAllData& parser, bool first) {
    if (auto self = weak.lock())
      VLChannelLoader::takePage(reply, parser, first, self->itemNumber_, self->columnTypeArray_,
                                self->columnScrollerImageArray_);
  };
  page.clear = [weak] {
    auto self = weak.lock();
    if (!self) return;
    self->columnTypeArray_.clear();
    self->columnScrollerImageArray_.clear();
    self->showBanner();
  };
  page.showBanner = [weak] {
    if (auto self = weak.lock()) self->showBanner();
  };
  page.didChange = [weak](bool) {
    if (auto self = weak.lock()) self->collectionView_->reloadData();
  };
  const CGRect screen = UIScreen::mainScreen().bounds();
  loader_ =
      VLChannelLoader::make(itemNumber_, collectionView_,
                            CGRect(screen.width() / 2 - 80, screen.height() / 2 - 170, 160, 200), std::move(page));
}

void VLInterestCollectionViewController::setTopScrollerView() {
  const CGFloat W = UIScreen::mainScreen().bounds().width();
  scrollerView_ = std::make_shared<VLColumnScrollerView>(
      CGRect(0, 0, W, W * 9 / 16), std::static_pointer_cast<BnrCycleScrollViewDelegate>(interestSelf()));
}

void VLInterestCollectionViewController::viewWillAppear(bool animated) {
  UIViewController::viewWillAppear(animated);
  AnalyticsKit::beginLogPageView(QStringLiteral("点击主界面普通文章"));
  AnalyticsKit::beginLogPageView(QStringLiteral("点击滑图文章"));
}

void VLInterestCollectionViewController::viewWillDisappear(bool animated) {
  UIViewController::viewWillDisappear(animated);
  AnalyticsKit::endLogPageView(QStringLiteral("点击主界面普通文章"));
  AnalyticsKit::endLogPageView(QStringLiteral("点击滑图文章"));
}

void VLInterestCollectionViewController::updateFocus() {
  view();
  loader_->updateFocus(isFirstAddTable_);
}

void VLInterestCollectionViewController::loadMoreTypeData() {
  view();
  loader_->loadMoreTypeData();
}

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
  card->setDelegate(std::static_pointer_cast<VLInterestViewCellDelegate>(interestSelf()));
  card->setSelected(false);
  card->setInterestCellWithModel(columnTypeArray_.at(indexPath.item()), indexPath);
  return card;
}

CGSize VLInterestCollectionViewController::sizeForItemAtIndexPath(UICollectionView&, CascadeFlowLayout&,
                                                                  const NSIndexPath& indexPath) {
  const qint64 i = indexPath.item();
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
  std::weak_ptr<VLInterestCollectionViewController> weak = interestSelf();
  RunLoop::main().post([weak, indexPath] {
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
  VLWebviewInfoModel::newinstance()->setWebviewInfoColumnModel(*model);
  model->readNumber = VLServerNumber::stepped(model->readNumber, 1);
  collectionView.reloadData();
  VLArticleOpener::pushArticleScreen(*this, true);
}

void VLInterestCollectionViewController::cycleScrollView(BnrCycleScrollView&, qint64 didSelectItemAtIndex) {
  if (didSelectItemAtIndex < 0 || didSelectItemAtIndex >= columnScrollerImageArray_.size()) return;
  AnalyticsKit::event(QStringLiteral("clickSlideArticle"));
  VLArticleOpener::openArticle(*this, *columnScrollerImageArray_.at(didSelectItemAtIndex));
}
