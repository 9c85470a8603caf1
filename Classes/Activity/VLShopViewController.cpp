/*
 * Shows the shop as one vertical collection view whose two section headers carry most of the
 * content. The screen first lays out its fixed prizes, then an accepted reply fills the shared
 * record, the banner is rebuilt from it and the collection is reloaded. The size methods and the
 * method that fills headers and footers work out their geometry separately, so heights in one must
 * be matched in the other. The banner is a single view that moves into whichever header currently
 * stands for section 0.
 */
#include "VLShopViewController.h"

#include "VLActivityPage.h"
#include "VLActivityStatusBar.h"
#include "VLShopCollectionCell.h"
#include "VLShopFooterView.h"
#include "VLShopHeadView.h"

#include "Foundation/SystemLog.h"
#include "Foundation/WeakSelf.h"
#include "Home/VLHomeAllData.h"
#include "Home/VLHomeScrollerView.h"
#include "Other/VLScreenClass.h"
#include "Other/VLServerBase.h"
#include "UIKit/UICollectionReusableView.h"
#include "UIKit/UICollectionView.h"
#include "UIKit/UICollectionViewFlowLayout.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UIScreen.h"

namespace {

constexpr CGFloat kShopNone = 0.0000001;


}  // namespace

void VLShopViewController::viewDidLoad() {
  view()->setBackgroundColor(Qt::white);
  VLActivityPage::addBackAndTitle(*this, QStringLiteral("助力商城"), [this] {
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
  });
  const CGFloat W = VLScreenClass::bounds().width();
  // Created before the request goes out, because the reply handler uses it without a null check.
  // It joins no parent here; the header of section 0 takes it in once there are banner articles.
  // The 16:9 shape gives 225 points of height on a width of 400.
  scrollerView_ = std::make_shared<VLHomeScrollerView>(
      CGRect(0, 0, W, W * 9 / 16), std::static_pointer_cast<BnrCycleScrollViewDelegate>(sharedSelf(this)));
  auto layout = std::make_shared<UICollectionViewFlowLayout>();
  layout->setScrollDirection(UICollectionViewScrollDirection::Vertical);
  collectionView_ = std::make_shared<UICollectionView>(VLScreenClass::bounds(), layout);
  collectionView_->setBackgroundColor(Qt::white);
  collectionView_->setShowsVerticalScrollIndicator(false);
  collectionView_->setScrollsToTop(false);
  collectionView_->setDataSource(std::static_pointer_cast<UICollectionViewDataSource>(sharedSelf(this)));
  collectionView_->setDelegate(std::static_pointer_cast<UICollectionViewDelegate>(sharedSelf(this)));
  // The three identifiers registered here must stay equal to the strings used when cells, headers
  // and footers are dequeued below.
  collectionView_->registerClass<VLShopCollectionCell>(QStringLiteral("cell"));
  collectionView_->registerClassForSupplementaryViewOfKind<UICollectionReusableView>(
      UICollectionElementKindSectionHeader, QStringLiteral("ReusableViewHead"));
  collectionView_->registerClassForSupplementaryViewOfKind<UICollectionReusableView>(
      UICollectionElementKindSectionFooter, QStringLiteral("ReusableViewFooter"));
  view()->addSubview(collectionView_);
  // Comes last, since the reply handler touches both the banner and the collection view.
  loadShopData();
}

void VLShopViewController::viewWillAppear(bool) {
  if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false);
}

void VLShopViewController::loadShopData() {
  requests_.get(QStringLiteral("%1/recommend/getRecommendPage").arg(VLServerBase::longBase()))
      .onAccepted([this](const QJsonObject& reply) {
        // The order matters: the banner is built from the list the record has just parsed, and the
        // reload comes after both so that header sizes and contents are asked for again with the
        // new answer of hasBanner.
        auto record = VLHomeAllData::shareInstance();
        record->setDataWithDictionary(reply);
        scrollerView_->buildScrollerViewImagesWith(record->homeTopData);
        collectionView_->reloadData();
      })
      .onRefused([](const QJsonObject&) {
        NSLog(QStringLiteral("error:%1").arg(QStringLiteral("the recommend page is not a dictionary")));
      })
      .onFailed([] {})
      .send();
}

// The result already contains one kBandHeight on top of the 15 percent, and the band hangs another
// kBandHeight below it. On a screen 800 points high the zone is 120 + 40 = 160, and its band runs
// from 160 to 200.
CGFloat VLShopViewController::zoneHeight() { return 0.15 * VLScreenClass::bounds().height() + VLShopHeadView::kBandHeight; }

// Read from the shared record at each call, not cached: the header's size and its content both
// depend on this answer and have to agree.
bool VLShopViewController::hasBanner() const { return !VLHomeAllData::shareInstance()->homeTopData.isEmpty(); }

std::shared_ptr<UICollectionViewCell> VLShopViewController::cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                                   const NSIndexPath& indexPath) {
  return collectionView.dequeueReusableCellWithReuseIdentifier(QStringLiteral("cell"), indexPath);
}

std::shared_ptr<UICollectionReusableView> VLShopViewController::viewForSupplementaryElementOfKind(
    UICollectionView& collectionView, const QString& kind, const NSIndexPath& atIndexPath) {
  const bool header = kind == UICollectionElementKindSectionHeader;
  // Headers and footers are emptied and filled anew at each request. The clearing loop walks a
  // copy of the subview list, so removing views cannot disturb the iteration.
  auto reusable = collectionView.dequeueReusableSupplementaryViewOfKind(
      kind, header ? QStringLiteral("ReusableViewHead") : QStringLiteral("ReusableViewFooter"), atIndexPath);
  // A reused view may still hold another section's content.
  for (const auto& subview : std::vector<std::shared_ptr<UIView>>(reusable->subviews())) subview->removeFromSuperview();
  const CGFloat W = VLScreenClass::bounds().width();
  if (!header) {
    reusable->addSubview(
        std::make_shared<VLShopFooterView>(CGRect(0, 0, W, atIndexPath.section() == 0 ? 1 : 60), atIndexPath));
    return reusable;
  }
  CGFloat top = 0;
  if (atIndexPath.section() == 0 && hasBanner()) {
    // The one banner view may still sit in an earlier header, so it is detached before it moves;
    // the member keeps it alive in between.
    scrollerView_->removeFromSuperview();
    reusable->addSubview(scrollerView_);
    top = scrollerView_->frame().height();
  }
  reusable->addSubview(std::make_shared<VLShopHeadView>(CGRect(0, top, W, zoneHeight()), atIndexPath));
  return reusable;
}

std::optional<CGSize> VLShopViewController::sizeForItemAtIndexPath(UICollectionView&, UICollectionViewLayout&,
                                                                   const NSIndexPath&) {
  // Three cells take the width less 21 points, which leaves those 21 for the two gaps between
  // them. A width of 375 gives cells of 118 by 236.
  const CGFloat side = VLScreenClass::bounds().width() / 3 - 7;
  return CGSize(side, 2 * side);
}

std::optional<CGSize> VLShopViewController::referenceSizeForHeaderInSection(UICollectionView&, UICollectionViewLayout&,
                                                                            qint64 section) {
  const CGFloat W = VLScreenClass::bounds().width();
  // The 80 is twice kBandHeight, once inside zoneHeight and once for the band beneath it, so it
  // must follow any change there or the band would run into the cells or leave a gap. A screen of
  // 400 by 800 gives 200, and 425 for section 0 with its banner.
  const CGFloat zoneAndGap = 0.15 * VLScreenClass::bounds().height() + 80;
  if (section == 0) return CGSize(W, (hasBanner() ? W * 9 / 16 : 0) + zoneAndGap);
  if (section == 1) return CGSize(W, zoneAndGap);
  return CGSize(W, kShopNone);
}

std::optional<CGSize> VLShopViewController::referenceSizeForFooterInSection(UICollectionView&, UICollectionViewLayout&,
                                                                            qint64 section) {
  // These heights repeat the ones given to VLShopFooterView above; keep both in step.
  const CGFloat W = VLScreenClass::bounds().width();
  if (section == 0) return CGSize(W, 1);
  if (section == 1) return CGSize(W, 60);
  return CGSize(W, kShopNone);
}
