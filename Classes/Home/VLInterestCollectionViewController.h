#pragma once
// Page 4 ("兴趣", item number 5) of the "精选" tab's channel pager: the interest group's articles matching the
// user's subscriptions as a two-column cascade of self-measuring cards under the banner. Loading, paging, the
// cache ("5.plist") and the empty state are the other category channels' (VLChannelLoader); the list is flat. An
// unmeasured card is laid out 150 x 185 scaled to the column; once its picture arrives it reports its size and only
// that item is laid out again.

#include "CascadeFlowLayoutDelegate.h"
#include "VLChannelPage.h"
#include "VLColumnAllData.h"
#include "VLInterestViewCellDelegate.h"

#include "UIKit/UICollectionView.h"
#include "UIKit/UICollectionViewDataSource.h"
#include "UIKit/UIViewController.h"

#include <QJsonObject>
#include <memory>

class CascadeFlowLayout;

class VLInterestCollectionViewController : public UIViewController,
                                           public UICollectionViewDataSource,
                                           public CascadeFlowLayoutDelegate,
                                           public VLChannelPage,
                                           public VLInterestViewCellDelegate {
public:
  // The layout the container passes is replaced by the page's own cascade when the view loads.
  explicit VLInterestCollectionViewController(std::shared_ptr<UICollectionViewLayout> layout = nullptr);
  ~VLInterestCollectionViewController() override;

  // The view, loaded on first access.
  std::shared_ptr<UICollectionView> collectionView();

  const VLColumnItemList& resultArray() const { return columnTypeArray_; }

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

protected:
  // VLChannelPage:
  UIViewController& channelScreen() override { return *this; }
  void takeReply(const QJsonObject& reply, VLColumnAllData& parser, bool first) override;
  void clearList() override;
  void showBanner() override;
  void pageDidChange(bool freshPage) override;

private:
  friend class VLInterestCollectionViewControllerTestAPI;
  std::shared_ptr<CascadeFlowLayout> cascadeLayout() const { return layout_; }
  void buildInterstedView();

  std::shared_ptr<CascadeFlowLayout> layout_;
  std::shared_ptr<UICollectionView> collectionView_;
  VLColumnItemList columnTypeArray_;
};
