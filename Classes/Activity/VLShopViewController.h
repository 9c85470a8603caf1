#pragma once
// "助力商城", the points shop: the recommend page's banner articles over two zones of prizes, "大奖专区" and
// "热门专区", each a featured prize and three in a grid, and the note that Vorla sends the prizes. The prizes are
// fixed; only the banner comes from the server (GET "/recommend/getRecommendPage", kept in the shared
// recommend-page record). A failed load keeps what the banner had. Exchanging is not offered yet: the "兑换"
// buttons do nothing, as do taps on the banner.

#include "Other/BnrCycleScrollViewDelegate.h"
#include "Other/VLRequestSender.h"
#include "UIKit/UICollectionViewDataSource.h"
#include "UIKit/UICollectionViewDelegateFlowLayout.h"
#include "UIKit/UIViewController.h"

#include <memory>

class UICollectionView;
class VLHomeScrollerView;

class VLShopViewController : public UIViewController,
                             public UICollectionViewDataSource,
                             public UICollectionViewDelegateFlowLayout,
                             public BnrCycleScrollViewDelegate {
public:
  void loadShopData();

  std::shared_ptr<VLHomeScrollerView> scrollerView() const { return scrollerView_; }
  std::shared_ptr<UICollectionView> collectionView() const { return collectionView_; }

  // UIViewController:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  QString className() const override { return QStringLiteral("VLShopViewController"); }

  // UICollectionViewDataSource:
  qint64 numberOfSectionsInCollectionView(UICollectionView& collectionView) override { return 2; }
  qint64 numberOfItemsInSection(UICollectionView& collectionView, qint64 section) override { return 3; }
  std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& collectionView,
                                                               const NSIndexPath& indexPath) override;
  std::shared_ptr<UICollectionReusableView> viewForSupplementaryElementOfKind(UICollectionView& collectionView,
                                                                              const QString& kind,
                                                                              const NSIndexPath& atIndexPath) override;

  // UICollectionViewDelegateFlowLayout:
  std::optional<CGSize> sizeForItemAtIndexPath(UICollectionView& collectionView, UICollectionViewLayout& layout,
                                               const NSIndexPath& indexPath) override;
  std::optional<CGSize> referenceSizeForHeaderInSection(UICollectionView& collectionView,
                                                        UICollectionViewLayout& layout, qint64 section) override;
  std::optional<CGSize> referenceSizeForFooterInSection(UICollectionView& collectionView,
                                                        UICollectionViewLayout& layout, qint64 section) override;

private:
  // The height of a zone without its band.
  static CGFloat zoneHeight();
  bool hasBanner() const;

  std::shared_ptr<VLHomeScrollerView> scrollerView_;
  std::shared_ptr<UICollectionView> collectionView_;
  VLRequestSender requests_{this};
};
