#pragma once
// The hottest posts of one topic, pushed by the topic page from its bar "更多热门评论>>>" with the hot list it
// already ranked: at most fifteen posts, most liked first, each with its rank badge. The list shows that data at
// once and asks again (first page and at most one next page) only on a pull or after a like; it observes no
// notifications; a refresh that fails says so and leaves the list. A row or its comment button opens the post detail with "查看话题".

#include "VLTopicFeedTableViewCellDelegate.h"

#include "Kits/CommunityFeed.h"
#include "UIKit/UITableViewDataSource.h"
#include "UIKit/UITableViewDelegate.h"
#include "UIKit/UIViewController.h"

#include <QList>

class UITableView;

class VLHotCommentViewController : public UIViewController,
                                   public UITableViewDataSource,
                                   public UITableViewDelegate,
                                   public VLTopicFeedTableViewCellDelegate {
public:
  static inline const QString kReuseIdentifier = QStringLiteral("hotCommentCell");
  static inline const QString kTitle = QStringLiteral("热门评论");

  VLHotCommentViewController(QList<CommunityFeedRef> data, QString topicId);
  static std::shared_ptr<VLHotCommentViewController> initWithData(const QList<CommunityFeedRef>& data,
                                                                  const QString& topicId) {
    return std::make_shared<VLHotCommentViewController>(data, topicId);
  }

  const QList<CommunityFeedRef>& dataSource() const { return dataSource_; }
  QString topicId() const { return topicId_; }
  std::shared_ptr<UITableView> tableView() const { return tableView_; }

  void loadRefreshData();
  // Asks as many posts as show, appends a next page sorted by comment count; no control of the screen sends it.
  void loadMoreData();
  void popHotComment();

  // UIViewController:
  void viewDidLoad() override;
  QString className() const override { return QStringLiteral("VLHotCommentViewController"); }

  // UITableViewDataSource:
  qint64 numberOfRowsInSection(UITableView& tableView, qint64 section) override { return dataSource_.size(); }
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

  // UITableViewDelegate:
  std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

  // VLTopicFeedTableViewCellDelegate:
  void makeComment(const NSIndexPath& indexPath) override;
  void thumbUp(const NSIndexPath& indexPath, bool isFeedLike) override;

private:
  void createNavigationView();
  void showRefreshed(const QList<CommunityFeedRef>& posts);
  void appendRefreshed(const QList<CommunityFeedRef>& posts);
  void endRefreshing();
  void appendMore(const QList<CommunityFeedRef>& posts);
  CommunityFeedRef feedAt(const NSIndexPath& indexPath) const;

  QList<CommunityFeedRef> dataSource_;
  QString topicId_;
  std::shared_ptr<UITableView> tableView_;
};
