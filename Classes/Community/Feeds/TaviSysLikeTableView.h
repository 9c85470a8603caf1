#pragma once
// The list of like notices the logged-in user received: a community table over the kit's likes-received request
// (20 a page, set at creation) whose rows are TaviSysLikeCell over one TaviLikeModle per like whose author the
// service still knows, made when the answer arrives. Every tap goes to the cell action delegate; setting it does not reload the rows, so rows on screen keep
// the delegate they had until laid out again. An empty list stops the loading indicator. The list opens nothing.

#include "TaviClickActionDelegate.h"
#include "TaviLikeModle.h"
#include "TaviTableView.h"

class TaviSysLikeTableView : public TaviTableView {
public:
  static constexpr double kDefaultRowHeight = 100;
  static constexpr qint64 kPageCount = 20;

  TaviSysLikeTableView(const CGRect& frame, UITableViewStyle style);

  void initDataWithFrame(const CGRect& frame) override;

  std::weak_ptr<TaviClickActionDelegate> cellActionDelegate() const { return cellActionDelegate_; }
  void setCellActionDelegate(std::weak_ptr<TaviClickActionDelegate> delegate) {
    cellActionDelegate_ = std::move(delegate);
  }
  const QList<std::shared_ptr<TaviLikeModle>>& likeModles() const { return likeModles_; }

  QList<std::shared_ptr<TaviLikeModle>> likeModelListWithLikes(const CommunityList& data) const;

  // UIView:
  QString className() const override { return QStringLiteral("TaviSysLikeTableView"); }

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
  std::weak_ptr<TaviClickActionDelegate> cellActionDelegate_;
  QList<std::shared_ptr<TaviLikeModle>> likeModles_;
};
