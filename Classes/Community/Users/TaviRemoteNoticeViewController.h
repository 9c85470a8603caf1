#pragma once
// "管理员通知": the notices administrators sent to the signed-in user, 20 a page, in the service's order (stored
// notices first, then the server's pages). Each notice is laid out once as rich text when its page arrives
// (styleViewList follows dataArray); a row is 52.5 points taller than its text. Every first-page answer, a failed
// one too, sets the session's unread administrator count to 0. Made plainly: the screen makes its own request.

#include "Community/Feeds/TaviClickActionDelegate.h"
#include "Community/Feeds/TaviMutiStyleTextView.h"
#include "Community/Feeds/TaviTableViewController.h"

class TaviRemoteNoticeViewController : public TaviTableViewController {
public:
  static constexpr qint64 kPageSize = 20;
  static constexpr double kRowExtraHeight = 52.5;
  static constexpr double kTextWidthInset = 60;
  static constexpr double kFontSize = 15;
  static constexpr double kLineSpace = 2;

  const QList<std::shared_ptr<TaviMutiStyleTextView>>& styleViewList() const { return styleViewList_; }
  std::weak_ptr<TaviClickActionDelegate> cellActionDelegate() const { return cellActionDelegate_; }
  void setCellActionDelegate(std::weak_ptr<TaviClickActionDelegate> delegate) {
    cellActionDelegate_ = std::move(delegate);
  }

  // The layouts of the notices of `data`, in order, for the table's width.
  QList<std::shared_ptr<TaviMutiStyleTextView>> styleViewListWithNotifications(const CommunityList& data);

  // UIViewController:
  void viewDidLoad() override;
  QString className() const override { return QStringLiteral("TaviRemoteNoticeViewController"); }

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
  void replaceNotices(const CommunityList& data);
  double layoutWidth();

  QList<std::shared_ptr<TaviMutiStyleTextView>> styleViewList_;
  std::weak_ptr<TaviClickActionDelegate> cellActionDelegate_;
};
