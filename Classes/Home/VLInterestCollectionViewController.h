#pragma once
// Page 4 ("兴趣", item number 5) of the "精选" tab's channel pager: the interest group's articles matching the
// user's subscriptions as a two-column cascade of self-measuring cards under the banner. Loading, paging, the
// cache ("5.plist") and the empty state are the other category channels' (VLChannelLoader); the list is flat. An
// unmeasured card is laid out 150 x 185 scaled to the column; once its picture arrives it reports its size and only
// that item is laid out again.

#include "CascadeFlowLayoutDelegate.h"
#include "VLColumnAllData.h"
#include "VLInterestViewCellDelegate.h"

#include "Other/BnrCycleScrollViewDelegate.h"
#include "UIKit/UICollectionView.h"
#include "UIKit/UICollectionViewDataSource.h"
#include "UIKit/UIViewController.h"

#include <QJsonObject>
#include <memory>

class CascadeFlowLayout;
class RefreshFooter;
class VLChannelLoader;
class VLColumnScrollerView;
class VLDefineGifView;
class VLNoSubscriptionImageView;

class VLInterestCollectionViewController : public UIViewController,
                                           public UICollectionViewDataSource,
                                           public CascadeFlowLayoutDelegate,
                                           public BnrCycleScrollViewDelegate,
                                           public VLInterestViewCellDelegate {
public:
  // The layout the container passes is replaced by the page's own cascade when the view loads.
  explicit VLInterestCollectionViewController(std::shared_ptr<UICollectionViewLayout> layout = nullptr);
  ~VLInterestCollectionViewController() override;

  qint64 itemNumber() const { return itemNumber_; }
  void setItemNumber(qint64 itemNumber) { itemNumber_ = itemNumber; }
  bool isFirstAddTable() const { return isFirstAddTable_; }
  void setIsFirstAddTable(bool isFirstAddTable) { isFirstAddTable_ = isFirstAddTable; }

  // The view, loaded on first access.
  std::shared_ptr<UICollectionView> collectionView();

  void updateFocus();
  void loadMoreTypeData();

  const VLColumnItemList& resultArray() const { return columnTypeArray_; }
  const VLColumnItemList& columnScrollerImageArray() const { return columnScrollerImageArray_; }
  qint64 pageNumber() const;
  QString filename() const;
  std::shared_ptr<VLColumnScrollerView> scrollerView() const { return scrollerView_; }
  std::shared_ptr<VLNoSubscriptionImageView> noSubscriptionImageview() const;
  std::shared_ptr<VLDefineGifView> defineGifView() const;
  std::shared_ptr<RefreshFooter> footer() const;

  // UIViewController:
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  QString className() const override { return QStringLiteral("VLInterestCollectionViewController"); }

  // UICollectionViewDataSource, UICollectionViewDelegate:
  qint64 numberOfItemsInSection(UICollectionView& collectionView, qint64 section) override;
  std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& collectionView,
                                                               const NSIndexPath& indexPath) override;
  void didSelectItemAtIndexPath(UICollectionView& collectionView, const NSIndexPath& indexPath) override;

  // CascadeFlowLayoutDelegate:
  CGSize sizeForItemAtIndexPath(UICollectionView& collectionView, CascadeFlowLayout& layout,
                                const NSIndexPath& indexPath) override;
  std::optional<CGFloat> heightForHeaderInSection(UICollectionView& collectionView, CascadeFlowLayout& layout,
                                                  qint64 section) override;
  std::optional<CGFloat> heightForFooterInSection(UICollectionView& collectionView, CascadeFlowLayout& layout,
                                                  qint64 section) override;

  // VLInterestViewCellDelegate:
  void setCellSizeWithIndexPath(const NSIndexPath& indexPath) override;

  // BnrCycleScrollViewDelegate:
  void cycleScrollView(BnrCycleScrollView& cycleScrollView, qint64 didSelectItemAtIndex) override;

private:
  friend class VLInterestCollectionViewControllerTestAPI;
  std::shared_ptr<CascadeFlowLayout> cascadeLayout() const { return layout_; }
  void buildInterstedView();
  void setTopScrollerView();
  void makeLoader();
  void showBanner();

  qint64 itemNumber_ = 0;
  bool isFirstAddTable_ = false;
  std::shared_ptr<CascadeFlowLayout> layout_;
  std::shared_ptr<UICollectionView> collectionView_;
  std::shared_ptr<VLChannelLoader> loader_;
  VLColumnItemList columnTypeArray_;
  VLColumnItemList columnScrollerImageArray_;
  std::shared_ptr<VLColumnScrollerView> scrollerView_;
};
