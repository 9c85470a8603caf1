#pragma once
// The community table that shows posts: one precomputed TaviFeedStyle per shown post, for the table's width and
// its feed type, drawn by TaviFeedsTableViewCell ("FeedsTableViewCell"); taps inside the rows go to
// clickActionDelegate. Pinned posts come first only among the kit's stored results; a server page keeps the
// server's order. Deleted posts (status 2 or more) stay in dataArray but get no row, except in the favourites
// (type 2). Any like, comment or deletion reported in the layer rebuilds every layout. A failed page shows the
// community error toast and keeps the rows; an empty next page shows the no-more toast.

#include "TaviClickActionDelegate.h"
#include "TaviFeedStyle.h"
#include "TaviTableView.h"

class TaviFeedTableView : public TaviTableView {
public:
  static constexpr double kRowHeight = 150;

  TaviFeedTableView(const CGRect& frame, UITableViewStyle style);

  void initDataWithFrame(const CGRect& frame) override;
  // As the community table's; a header of the screen's own (a topic's picture) shows at rest, so the pull's status
  // view then sits just above it, where only a pull shows it.
  void setTableHeaderView(std::shared_ptr<UIView> view);

  std::weak_ptr<TaviClickActionDelegate> clickActionDelegate() const { return clickActionDelegate_; }
  void setClickActionDelegate(std::weak_ptr<TaviClickActionDelegate> delegate) {
    clickActionDelegate_ = std::move(delegate);
  }
  qint32 feedType() const { return feedType_; }
  void setFeedType(qint32 feedType) { feedType_ = feedType; }
  const QList<std::shared_ptr<TaviFeedStyle>>& feedStyleList() const { return feedStyleList_; }
  QList<std::shared_ptr<TaviFeedStyle>>& feedStyleList() { return feedStyleList_; }
  // The posts of dataArray, in order.
  QList<CommunityFeedRef> feeds() const { return communityRecordsOf<CommunityFeedRef>(dataArray_); }

  QList<std::shared_ptr<TaviFeedStyle>> transFormToFeedStylesWithFeedDatas(const QList<CommunityFeedRef>& feeds) const;
  // Reloads that row when its cell shows.
  void reloadRowAtIndex(const NSIndexPath& indexPath);
  // A new post goes right after the pinned posts at the top (also when every post is pinned, or none shows).
  void insertFeedStyleToDataArrayWithFeed(const CommunityFeedRef& feed);
  void reloadFeedData();

  // UIView:
  QString className() const override { return QStringLiteral("TaviFeedTableView"); }

  using TaviTableView::cellForRowAtIndexPath;
  using TaviTableView::numberOfRowsInSection;

  // UITableViewDataSource:
  qint64 numberOfRowsInSection(UITableView& tableView, qint64 section) override;
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

  // UITableViewDelegate:
  std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

  // TaviTableViewHandleDataDelegate:
  void handleCoreDataDataWithData(const CommunityList& data, const NSError& error,
                                  FinishBlock dataHandleFinish) override;
  void handleServerDataWithData(const CommunityList& data, const NSError& error, FinishBlock dataHandleFinish) override;
  void handleLoadMoreDataWithData(const CommunityList& data, const NSError& error,
                                  FinishBlock dataHandleFinish) override;

private:
  void observeOperations();
  static CommunityList pinnedFirst(const CommunityList& data);

  std::weak_ptr<TaviClickActionDelegate> clickActionDelegate_;
  qint32 feedType_ = 0;
  QList<std::shared_ptr<TaviFeedStyle>> feedStyleList_;
  std::vector<Subscription> operationSubscriptions_;
};
