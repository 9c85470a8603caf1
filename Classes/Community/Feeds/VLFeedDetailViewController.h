#pragma once
// The post detail of the "话题" tab: the post on top (VLTopicFeedDetailHeadView), its comments below (oldest
// first; newest first after a comment like until the next full load), and a fixed input bar riding on the
// keyboard for a comment on the post or a reply to a comment. From here the user likes the post or a comment,
// deletes an own comment (the sheet "删除" / "取消"), replies ("回复%@") and, when opened with check YES and the
// post has a topic, opens the topic page ("查看话题"). Each action keeps the comment record chosen at the tap, so a
// reload before the answer cannot turn it onto another comment; the reply target and the deletion target are
// apart. A comment that fails to post comes back into the field with its target (after 20014 as a comment on
// the post) and the error is shown. The screen loads its post again on the kit's like and comment notifications
// and posts them after its own like and comment.

#include "VLFeedDetailViewCellDelegate.h"
#include "VLTopicFeedDetailHeadViewDelegate.h"

#include "Foundation/Subscription.h"
#include "Kits/CommunityComment.h"
#include "Kits/CommunityFeed.h"
#include "UIKit/UITableViewDataSource.h"
#include "UIKit/UITableViewDelegate.h"
#include "UIKit/UITextFieldDelegate.h"
#include "UIKit/UIViewController.h"

#include <QList>
#include <vector>

class NSError;
class UIButton;
class UITableView;
class UITextField;
class VLTopicFeedDetailHeadView;
struct Notification;

class VLFeedDetailViewController : public UIViewController,
                                   public UITableViewDataSource,
                                   public UITableViewDelegate,
                                   public UITextFieldDelegate,
                                   public VLFeedDetailViewCellDelegate,
                                   public VLTopicFeedDetailHeadViewDelegate {
public:
  static inline const QString kTitle = QStringLiteral("评论");
  static inline const QString kCheckTopic = QStringLiteral("查看话题");
  static inline const QString kPlaceholder = QStringLiteral("评论内容不超过300字");
  static inline const QString kReplyPlaceholder = QStringLiteral("回复%1");
  static inline const QString kSend = QStringLiteral("发送");
  static constexpr double kBarHeight = 50;
  // The comment requests ask for every comment at once.
  static constexpr qint64 kAllCommentsCount = 2147483647;

  VLFeedDetailViewController(CommunityFeedRef feed, bool check);
  static std::shared_ptr<VLFeedDetailViewController> initWithFeed(const CommunityFeedRef& feed, bool withShowCheck) {
    return std::make_shared<VLFeedDetailViewController>(feed, withShowCheck);
  }

  CommunityFeedRef feed() const { return feed_; }
  bool check() const { return check_; }
  const QList<CommunityCommentRef>& dataSource() const { return dataSource_; }
  bool isReply() const { return isReply_; }
  // The comment the next send replies to; null for a comment on the post.
  CommunityCommentRef replyTarget() const { return replyTarget_; }
  std::shared_ptr<VLTopicFeedDetailHeadView> feedDetailHeadView() const { return feedDetailHeadView_; }
  std::shared_ptr<UITextField> field() const { return field_; }
  std::shared_ptr<UIButton> sendButton() const { return sendButton_; }
  std::shared_ptr<UITableView> tableView() const { return tableView_; }
  std::shared_ptr<UIView> keyBoardView() const { return keyBoardView_; }

  void checkTopic();
  void popFeedDetail();
  void loadData();
  void refreshCommentLike();
  void reloadFeedData();
  void postComment();

  // UIViewController:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  QString className() const override { return QStringLiteral("VLFeedDetailViewController"); }

  // UITableViewDataSource:
  qint64 numberOfSectionsInTableView(UITableView& tableView) override { return 2; }
  qint64 numberOfRowsInSection(UITableView& tableView, qint64 section) override;
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

  // UITableViewDelegate:
  std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  std::optional<CGFloat> heightForHeaderInSection(UITableView& tableView, qint64 section) override;
  void scrollViewWillBeginDragging(UIScrollView& scrollView) override;

  // UITextFieldDelegate:
  bool textFieldShouldReturn(UITextField& textField) override;

  // VLFeedDetailViewCellDelegate:
  void deleteComment(qint64 index) override;
  void clickOnLikeView(qint64 index, VLFeedDetailViewCell& cell) override;
  void reply(qint64 index, VLFeedDetailViewCell& cell) override;

  // VLTopicFeedDetailHeadViewDelegate:
  void like() override;
  void comment() override;

private:
  void createNavigation();
  void tableHeadView();
  void editCommentView();
  void keyboardChange(const Notification& notification);
  CommunityCommentRef commentAt(qint64 index) const;
  void showDeleteSheet(const CommunityCommentRef& comment);
  void removeComment(const CommunityCommentRef& comment);
  void replyTo(const CommunityCommentRef& comment);
  void endReply();
  void showEmptyAlert();
  void send(const QString& text, const CommunityCommentRef& target);
  void commentAnswered(const QString& text, const CommunityCommentRef& target, const NSError& error);

  CommunityFeedRef feed_;
  bool check_ = false;
  QList<CommunityCommentRef> dataSource_;
  bool isReply_ = false;
  CommunityCommentRef replyTarget_;
  std::shared_ptr<VLTopicFeedDetailHeadView> feedDetailHeadView_;
  std::shared_ptr<UITextField> field_;
  std::shared_ptr<UIButton> sendButton_;
  std::shared_ptr<UITableView> tableView_;
  std::shared_ptr<UIView> keyBoardView_;
  std::vector<Subscription> observers_;
};
