#pragma once
// "点赞狂们": everyone who liked one post. The opener (the post detail's likers row) hands over the post, its own
// post-likes request and the authors of the likes it already loaded; the screen shows those at once and starts
// no request: a pull down replaces them with the request's first page, a pull up appends its next page (the
// request is shared, so paging continues after the detail's page). Likes without an author are skipped. Row 0 is
// the summary (the like icon and the post's like count on the followed grey); a tap on a liker opens the user centre
// after the community login gate, when that route has a maker. An empty or failed answer changes no row and
// stops the table's indicator.

#include "TaviTableViewController.h"

#include "Kits/CommunityFeed.h"
#include "Kits/CommunityUser.h"

class TaviLikeUserTableViewCell;

class TaviLikeUserViewController : public TaviTableViewController {
public:
  // The screen as the post detail opens it: `likes` are the like records the detail's row holds.
  static std::shared_ptr<TaviLikeUserViewController> likersOfFeed(const CommunityFeedRef& feed,
                                                                  std::shared_ptr<CommunityListRequest> request,
                                                                  const CommunityList& likes);
  // The authors of the likes, in order, without the likes that have none.
  static QList<CommunityUserRef> authorsOf(const CommunityList& likes);

  const QList<CommunityUserRef>& likeUserList() const { return likeUserList_; }
  void setLikeUserList(const QList<CommunityUserRef>& users) { likeUserList_ = users; }
  CommunityFeedRef feed() const { return feed_; }
  void setFeed(const CommunityFeedRef& feed) { feed_ = feed; }

  // UIViewController:
  void viewDidLoad() override;
  QString className() const override { return QStringLiteral("TaviLikeUserViewController"); }

  // UITableViewDataSource:
  qint64 numberOfRowsInSection(UITableView& tableView, qint64 section) override { return likeUserList_.size() + 1; }
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

  // UITableViewDelegate:
  void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

  // TaviTableViewHandleDataDelegate:
  void handleCoreDataDataWithData(const CommunityList& data, const NSError& error,
                                  FinishBlock dataHandleFinish) override;
  void handleServerDataWithData(const CommunityList& data, const NSError& error, FinishBlock dataHandleFinish) override;
  void handleLoadMoreDataWithData(const CommunityList& data, const NSError& error,
                                  FinishBlock dataHandleFinish) override;

private:
  void replaceWith(const CommunityList& data, const FinishBlock& dataHandleFinish);
  void showSummary(TaviLikeUserTableViewCell& cell) const;
  void showLiker(TaviLikeUserTableViewCell& cell, const CommunityUserRef& user) const;
  void stopIndicator();

  QList<CommunityUserRef> likeUserList_;
  CommunityFeedRef feed_;
};
