#pragma once
// The table under every list of the community layer. It owns the paged cycle of one list request: the kit's
// stored results first, then the first server page, then further pages when the user pulls past the end; a
// pull past the top asks for the first page again. It also owns the pull controller (TaviRefreshView), a centred
// spinner while it waits for its first rows and the empty-list label "暂时没有数据咯".
//
// Contract:
// - Without a request nothing is loaded: the spinner stops and the caller's blocks are never called.
// - loadAllData: the stored block, then (with the first page already asked for) the stored records reach the
//   rows through handleCoreDataDataWithData. refreshNewDataFromServer: the server block, then
//   loadSeverDataCompletionHandler, then handleServerDataWithData, whose finish reloads and sets the label.
// - isLoadFinish is NO from creation and while a server request runs, YES after every answer; a pull while it is
//   NO ends at once. The stored and first-page answers hold the table weakly; a next page holds it strongly.
// - "kTaviCommunityInvalidErrorNotification" empties the rows.
// Subclasses change only the three data hooks and how rows are drawn. Made with create (set-up needs the table
// shared, since it is its own data source, delegate and refresh delegate).

#include "TaviRefreshView.h"
#include "TaviRefreshViewDelegate.h"
#include "TaviScrollViewDelegate.h"
#include "TaviTableViewHandleDataDelegate.h"

#include "Foundation/Subscription.h"
#include "Kits/CommunityListRequest.h"
#include "UIKit/UIActivityIndicatorView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UITableView.h"

class TaviTableView : public UITableView,
                      public UITableViewDataSource,
                      public UITableViewDelegate,
                      public TaviRefreshViewDelegate,
                      public TaviTableViewHandleDataDelegate {
public:
  using StoredBlock = std::function<void(const CommunityList& list, const NSError& error)>;
  using ServerBlock = std::function<void(const CommunityList& list, bool haveNextPage, const NSError& error)>;

  static inline const QString kCellIdentifier = QStringLiteral("cellId");
  static constexpr double kHeaderHeight = 60;
  static constexpr double kFooterHeight = 50;

  template <class Table = TaviTableView>
  static std::shared_ptr<Table> create(const CGRect& frame, UITableViewStyle style = UITableViewStyle::Plain) {
    auto table = std::make_shared<Table>(frame, style);
    table->initDataWithFrame(frame);
    return table;
  }

  TaviTableView(const CGRect& frame, UITableViewStyle style);

  // Set-up; subclasses add theirs after the base's.
  virtual void initDataWithFrame(const CGRect& frame);
  void clearAllData();
  // The refresh controller's status views go to the bottom of the header and the top of the footer.
  void setTableHeaderView(std::shared_ptr<UIView> view);
  void setTableFooterView(std::shared_ptr<UIView> view);

  void loadAllData(StoredBlock stored, ServerBlock fromServer);
  void fetchDataFromCoreData(StoredBlock stored, ServerBlock fromServer);
  void refreshNewDataFromServer(ServerBlock completion);
  void loadNextPageDataFromServer(ServerBlock completion);

  std::shared_ptr<UIActivityIndicatorView> indicatorView() const { return indicatorView_; }
  std::shared_ptr<TaviRefreshView> refreshController() const { return refreshController_; }
  std::shared_ptr<CommunityListRequest> fetchRequest() const { return fetchRequest_; }
  void setFetchRequest(std::shared_ptr<CommunityListRequest> request) { fetchRequest_ = std::move(request); }
  const CommunityList& dataArray() const { return dataArray_; }
  CommunityList& dataArray() { return dataArray_; }
  std::shared_ptr<UIView> bottomLine() const { return bottomLine_; }
  bool haveNextPage() const { return haveNextPage_; }
  std::shared_ptr<UILabel> noDataTipLabel() const { return noDataTipLabel_; }
  CGPoint lastPosition() const { return lastPosition_; }
  std::weak_ptr<TaviScrollViewDelegate> scrollViewDelegate() const { return scrollViewDelegate_; }
  void setScrollViewDelegate(std::weak_ptr<TaviScrollViewDelegate> delegate) {
    scrollViewDelegate_ = std::move(delegate);
  }
  std::weak_ptr<TaviTableViewHandleDataDelegate> handleDataDelegate() const { return handleDataDelegate_; }
  void setHandleDataDelegate(std::weak_ptr<TaviTableViewHandleDataDelegate> delegate) {
    handleDataDelegate_ = std::move(delegate);
  }
  void setLoadSeverDataCompletionHandler(ServerBlock handler) { loadSeverDataCompletionHandler_ = std::move(handler); }
  bool isLoadFinish() const { return isLoadFinish_; }

  // UIView:
  QString className() const override { return QStringLiteral("TaviTableView"); }

  // The table's own calls stay visible beside the data source's of the same names.
  using UITableView::cellForRowAtIndexPath;
  using UITableView::numberOfRowsInSection;

  // UITableViewDataSource:
  qint64 numberOfRowsInSection(UITableView& tableView, qint64 section) override { return dataArray_.size(); }
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

  // UITableViewDelegate:
  void willDisplayCell(UITableView& tableView, UITableViewCell& cell, const NSIndexPath& forRowAtIndexPath) override;
  void scrollViewDidScroll(UIScrollView& scrollView) override;
  void scrollViewDidEndDragging(UIScrollView& scrollView, bool willDecelerate) override;
  void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;

  // TaviRefreshViewDelegate:
  bool answersRefreshData() const override { return true; }
  bool answersLoadMoreData() const override { return true; }
  void refreshData(TaviRefreshView& sender, FinishHandler loadingFinishHandler) override;
  void loadMoreData(TaviRefreshView& sender, FinishHandler loadingFinishHandler) override;

  // TaviTableViewHandleDataDelegate:
  void handleCoreDataDataWithData(const CommunityList& data, const NSError& error,
                                  FinishBlock dataHandleFinish) override;
  void handleServerDataWithData(const CommunityList& data, const NSError& error, FinishBlock dataHandleFinish) override;
  void handleLoadMoreDataWithData(const CommunityList& data, const NSError& error,
                                  FinishBlock dataHandleFinish) override;

protected:
  void creatNoFeedTip();
  // After a server answer: the network-activity indicator off, the flags taken.
  void serverAnswered(bool haveNextPage);
  void storedAnswered(const CommunityList& list, const NSError& error, const StoredBlock& stored,
                      const ServerBlock& fromServer);
  void firstPageAnswered(const CommunityList& list, bool haveNextPage, const NSError& error,
                         const ServerBlock& completion);
  void placeIndicatorAndLabel(double headerHeight);

  std::shared_ptr<UIActivityIndicatorView> indicatorView_ =
      std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyle::Gray);
  std::shared_ptr<TaviRefreshView> refreshController_;
  // The empty header the table starts with: the pull's status view stands at its bottom.
  std::shared_ptr<UIView> pullHeader_;
  std::shared_ptr<CommunityListRequest> fetchRequest_;
  CommunityList dataArray_;
  std::shared_ptr<UIView> bottomLine_ = std::make_shared<UIView>();
  bool haveNextPage_ = false;
  std::shared_ptr<UILabel> noDataTipLabel_ = std::make_shared<UILabel>();
  CGPoint lastPosition_;
  std::weak_ptr<TaviScrollViewDelegate> scrollViewDelegate_;
  std::weak_ptr<TaviTableViewHandleDataDelegate> handleDataDelegate_;
  ServerBlock loadSeverDataCompletionHandler_;
  bool isLoadFinish_ = false;
  Subscription communityInvalidSubscription_;
};
