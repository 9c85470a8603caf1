#pragma once
// The grouped category channels (subject, ability, planning: item numbers 2, 3, 4): a list of article groups
// under a banner header, loaded page by page through VLChannelFeed. The first `updateFocus` shows the cached
// first page at once (or the loading animation), then every `updateFocus` asks for page 1; a pull-up asks for
// the next page. A user without a subscription in the group gets the empty state and no request. Failed or
// empty ("isLast") answers keep what is shown. Subclasses give the rows: their cells and heights.

#include "VLColumnAllData.h"

#include "Other/BnrCycleScrollViewDelegate.h"
#include "UIKit/UITableViewController.h"

#include <QJsonObject>
#include <memory>

class RefreshFooter;
class VLChannelLoader;
class VLColumnScrollerView;
class VLDefineGifView;
class VLNoSubscriptionImageView;

class VLChannelTableViewController : public UITableViewController, public BnrCycleScrollViewDelegate {
public:
  VLChannelTableViewController();
  ~VLChannelTableViewController() override;

  qint64 itemNumber() const { return itemNumber_; }
  void setItemNumber(qint64 itemNumber) { itemNumber_ = itemNumber; }
  bool isFirstAddTable() const { return isFirstAddTable_; }
  void setIsFirstAddTable(bool isFirstAddTable) { isFirstAddTable_ = isFirstAddTable; }

  // Reloads the first page (the container's "FOCUS_UPDATE_%d" and the pull-down).
  void updateFocus();
  void loadMoreTypeData();

  const VLColumnGroupList& columnTypeArray() const { return columnTypeArray_; }
  const VLColumnItemList& columnScrollerImageArray() const { return columnScrollerImageArray_; }
  qint64 pageNumber() const;
  QString filename() const;
  std::shared_ptr<VLColumnScrollerView> scrollerView() const { return scrollerView_; }
  std::shared_ptr<VLNoSubscriptionImageView> noSubscriptionImageview() const;
  std::shared_ptr<VLDefineGifView> defineGifView() const;
  std::shared_ptr<RefreshFooter> footer() const;

  // UIViewController:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  // UITableViewDataSource, UITableViewDelegate:
  qint64 numberOfSectionsInTableView(UITableView& tableView) override { return columnTypeArray_.size(); }
  std::optional<CGFloat> heightForHeaderInSection(UITableView& tableView, qint64 section) override;
  std::optional<CGFloat> heightForFooterInSection(UITableView& tableView, qint64 section) override;

  // BnrCycleScrollViewDelegate:
  void cycleScrollView(BnrCycleScrollView& cycleScrollView, qint64 didSelectItemAtIndex) override;

protected:
  // The group of a section; null out of range.
  std::shared_ptr<VLJudgeTwoSortIdModel> groupAt(qint64 section) const;
  // The analytics event, the article-to-open record, the read count + 1, the article screen.
  void openColumnArticle(const std::shared_ptr<VLColumnModel>& model);
  // How far above the screen's middle the empty state starts.
  virtual CGFloat noSubscriptionRise() const { return 200; }
  // Runs after a list (cached or fresh) is taken, before the table reloads.
  virtual void listDidChange() {}

  VLColumnGroupList columnTypeArray_;

private:
  void addTopView();
  void makeLoader();
  void showBanner();

  qint64 itemNumber_ = 0;
  bool isFirstAddTable_ = false;
  std::shared_ptr<VLChannelLoader> loader_;
  VLColumnItemList columnScrollerImageArray_;
  std::shared_ptr<VLColumnScrollerView> scrollerView_;
};
