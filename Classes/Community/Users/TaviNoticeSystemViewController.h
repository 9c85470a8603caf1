#pragma once
// The community user's message centre: three pages that slide sideways under a three-item title control, the
// posts that mention the user ("@我", the base's feed table), the comments received or sent ("评论") and the
// likes received ("点赞"). A dot marks a page whose unread count stands in the session's unread record, read once
// at load; a first-page server load of a page that ends without an error clears that page's count, showing a
// page never does. A feed row's comment button opens the post at its comments after the login gate; a comment
// row's reply button opens the reply bar in place. A reply that fails toasts the kit's error and reopens the bar
// for the same comment with its text; one that succeeds reloads the comment list and posts
// "kTaviCommentOperationFinishNotification" with the post.
//
// Openers make it plainly, set the mentions request with setFetchFeedsController and push it.

#include "Community/Feeds/TaviFeedTableViewController.h"

#include "Foundation/Subscription.h"
#include "Kits/CommunityUnreadRecord.h"

class TaviCommentControlView;
class TaviCommentEditView;
class TaviPageControlView;
class TaviSysLikeTableView;
class UIGestureRecognizer;

class TaviNoticeSystemViewController : public TaviFeedTableViewController {
public:
  enum Page : qint64 { kMentionsPage = 0, kCommentsPage = 1, kLikesPage = 2 };
  static constexpr qint64 kPageCount = 20;
  static constexpr double kSlideSeconds = 0.3;
  static inline const QString kTaviUnreadNotificationRefreshNotification =
      QStringLiteral("kTaviUnreadNotificationRefreshNotification");

  TaviNoticeSystemViewController() = default;

  void refreshNoticeItemViews();
  // Shows the page that titlePageControl names.
  void transitionViews();
  void swipToLeftDirection(UIGestureRecognizer& recognizer);
  void swipToRightDirection(UIGestureRecognizer& recognizer);
  void postComment(const QString& text, const CommunityCommentRef& comment, const CommunityFeedRef& feed);

  const std::shared_ptr<TaviPageControlView>& titlePageControl() const { return titlePageControl_; }
  // The "@我" page: the base's feed table.
  std::shared_ptr<UIView> alertView() const { return feedsTableView(); }
  const std::shared_ptr<TaviCommentControlView>& commentView() const { return commentView_; }
  const std::shared_ptr<TaviSysLikeTableView>& likeView() const { return likeView_; }
  const std::shared_ptr<TaviCommentEditView>& commentEditView() const { return commentEditView_; }

  // UIViewController:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  QString className() const override { return QStringLiteral("TaviNoticeSystemViewController"); }

  // TaviClickActionDelegate:
  void customObjClickOnComment(UIView& customObj, const CommunityCommentRef& comment,
                               const CommunityFeedRef& feed) override;

private:
  void buildTitleControl();
  void buildCommentView();
  void buildLikeView();
  void addSwipes();
  // After every first-page server load of `table` without an error, that count of the record becomes 0.
  void clearCountAfterServerLoads(TaviTableView& table, int CommunityUnreadRecord::*count);
  void slidePages(qint64 page);
  void openReplyBar(const CommunityCommentRef& comment, const CommunityFeedRef& feed);

  std::shared_ptr<TaviPageControlView> titlePageControl_;
  std::shared_ptr<TaviCommentControlView> commentView_;
  std::shared_ptr<TaviSysLikeTableView> likeView_;
  std::shared_ptr<TaviCommentEditView> commentEditView_;
  // The session's record lives as long as the process.
  CommunityUnreadRecord* unread_ = nullptr;
  Subscription unreadRefreshSubscription_;
};
