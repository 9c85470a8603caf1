#pragma once
// The base screen of the community layer's simple lists that keep their rows in the screen: it embeds one
// community table at (0, -60) with 60 points more height (the pull header sits in the 60 points above the
// screen), is that table's data source, delegate and data-handling delegate while it is on screen, and tells the
// table's pull controller of scrolling. Every answer goes into the screen's dataArray; the table's own list stays
// empty. The screen starts no loading: subclasses call the table's loadAllData or refreshNewDataFromServer and
// draw their own rows from dataArray.

#include "TaviTableView.h"
#include "TaviViewController.h"

class TaviTableViewController : public TaviViewController,
                                public UITableViewDataSource,
                                public UITableViewDelegate,
                                public TaviTableViewHandleDataDelegate {
public:
  static constexpr double kPullRoom = 60;

  std::shared_ptr<CommunityListRequest> fetchRequest() const { return fetchRequest_; }
  void setFetchRequest(std::shared_ptr<CommunityListRequest> request);
  const CommunityList& dataArray() const { return dataArray_; }
  std::shared_ptr<TaviTableView> tableView() const { return tableView_; }

  // UIViewController:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  // The table keeps its 60 points above the view and fills the view below.
  void viewDidLayoutSubviews() override;
  QString className() const override { return QStringLiteral("TaviTableViewController"); }

  // UITableViewDataSource:
  qint64 numberOfRowsInSection(UITableView& tableView, qint64 section) override { return dataArray_.size(); }
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

  // UITableViewDelegate:
  void willDisplayCell(UITableView& tableView, UITableViewCell& cell, const NSIndexPath& forRowAtIndexPath) override;
  void scrollViewDidScroll(UIScrollView& scrollView) override;
  void scrollViewDidEndDragging(UIScrollView& scrollView, bool willDecelerate) override;

  // TaviTableViewHandleDataDelegate:
  void handleCoreDataDataWithData(const CommunityList& data, const NSError& error,
                                  FinishBlock dataHandleFinish) override;
  void handleServerDataWithData(const CommunityList& data, const NSError& error, FinishBlock dataHandleFinish) override;
  void handleLoadMoreDataWithData(const CommunityList& data, const NSError& error,
                                  FinishBlock dataHandleFinish) override;

protected:
  void setDataArray(const CommunityList& data) { dataArray_ = data; }
  // The finish block when there is one, otherwise a reload of the table.
  void finish(const FinishBlock& dataHandleFinish);

private:
  void attachTable();

  std::shared_ptr<CommunityListRequest> fetchRequest_;
  CommunityList dataArray_;
  std::shared_ptr<TaviTableView> tableView_;
};
