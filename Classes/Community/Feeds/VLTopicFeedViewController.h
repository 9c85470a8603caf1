#pragma once
// The page of one community topic, pushed from the "话题" tab root (and from a post's "查看话题"). Under the
// topic's header (picture, name, description or "该话题没有描述") section 0 holds the three most liked posts with
// rank badges, and section 1, under the bar "更多热门评论>>>", every post in the service's order. The bar opens the
// hot posts list with the fifteen most liked; a row or its comment button opens the post detail; a like reloads
// the page. The page loads again from the first page on a pull, after a like and on the kit's like and comment
// notifications and the editor's post notification, and asks the server's next page at most once; a load that
// fails says so and leaves the posts shown. The message
// icon repeats the tab root's unread dot; the publish button presents the post editor for the topic in a new
// navigation controller and fades out at the end of the list.

#include "VLTopicFeedTableViewCellDelegate.h"

#include "Foundation/Subscription.h"
#include "Kits/CommunityFeed.h"
#include "Kits/CommunityTopic.h"
#include "UIKit/UITableViewDataSource.h"
#include "UIKit/UITableViewDelegate.h"
#include "UIKit/UIViewController.h"

#include <QJsonValue>
#include <QList>
#include <optional>

class TaviImageView;
class UIButton;
class UITableView;

class VLTopicFeedViewController : public UIViewController,
                                  public UITableViewDataSource,
                                  public UITableViewDelegate,
                                  public VLTopicFeedTableViewCellDelegate {
public:
  static inline const QString kReuseIdentifier = QStringLiteral("TopicFeedTableViewCell");
  static inline const QString kHotBarText = QStringLiteral("更多热门评论>>>");
  static constexpr double kHotBarHeight = 30;
  static constexpr double kFadeSeconds = 1.0;

  explicit VLTopicFeedViewController(CommunityTopicRef topic);
  static std::shared_ptr<VLTopicFeedViewController> initWithTopic(const CommunityTopicRef& topic) {
    return std::make_shared<VLTopicFeedViewController>(topic);
  }

  CommunityTopicRef topic() const { return topic_; }
  std::shared_ptr<UITableView> tableView() const { return tableView_; }
  std::shared_ptr<TaviImageView> unreadSign() const { return unreadSign_; }
  std::shared_ptr<UIButton> editButton() const { return editButton_; }
  const QList<CommunityFeedRef>& dataSource() const { return dataSource_; }
  const QList<CommunityFeedRef>& dataByCommentCount() const { return dataByCommentCount_; }
  const std::optional<QList<CommunityFeedRef>>& hotCommentData() const { return hotCommentData_; }
  const QJsonValue& commentSign() const { return commentSign_; }
  const QJsonValue& thumbUpSign() const { return thumbUpSign_; }

  void loadData();
  void pushIntoTopicMessage();
  void showMoreComment();
  void editNewFeed();
  void popTopicFeed();

  // UIViewController:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  QString className() const override { return QStringLiteral("VLTopicFeedViewController"); }

  // UITableViewDataSource:
  qint64 numberOfSectionsInTableView(UITableView& tableView) override { return 2; }
  qint64 numberOfRowsInSection(UITableView& tableView, qint64 section) override;
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

  // UITableViewDelegate:
  std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  std::shared_ptr<UIView> viewForHeaderInSection(UITableView& tableView, qint64 section) override;
  std::optional<CGFloat> heightForHeaderInSection(UITableView& tableView, qint64 section) override;
  void scrollViewDidScroll(UIScrollView& scrollView) override;

  // VLTopicFeedTableViewCellDelegate:
  void makeComment(const NSIndexPath& indexPath) override;
  void thumbUp(const NSIndexPath& indexPath, bool isFeedLike) override;

private:
  void createNavigation();
  void createTableView();
  std::shared_ptr<UIView> tableHeadView();
  void createEditButton();
  void loadUnreadMessage();
  void showPosts(const QList<CommunityFeedRef>& posts);
  void appendPosts(const QList<CommunityFeedRef>& posts);
  void endRefreshing();
  void rank();
  // The post a row of either section shows; null past the end.
  CommunityFeedRef feedAt(const NSIndexPath& indexPath) const;
  void fadeEditButton(double alpha);

  CommunityTopicRef topic_;
  QList<CommunityFeedRef> dataSource_;
  QList<CommunityFeedRef> dataByCommentCount_;
  std::optional<QList<CommunityFeedRef>> hotCommentData_;
  QJsonValue commentSign_ = QJsonValue(QJsonValue::Undefined);
  QJsonValue thumbUpSign_ = QJsonValue(QJsonValue::Undefined);
  std::shared_ptr<UIButton> editButton_;
  std::shared_ptr<UITableView> tableView_;
  std::shared_ptr<TaviImageView> unreadSign_;
  std::vector<Subscription> observers_;
};
