#pragma once
// The community layer's own post detail: the post (with its likers row inside the post row and its collect button,
// "收藏" / "已收藏", at the end of its date row, which adds or drops the favourite with its toasts), then its comments
// under a "评论(n)" / "转发(n)" header, a bottom bar (like, forward, comment) at the view's bottom edge, a "more"
// button with the post's menu and a comment input bar over the keyboard. Opened from a feed list's origin post
// (show type 2), from a push (by id, as the root of a presented navigation controller, where back dismisses) and
// with show type 3, which opens the input bar once both the first comment page has arrived and the view has
// appeared. While visible it fetches the post again after a post was published and closes when this post is
// deleted elsewhere. Loading runs post, likers (100), then comments (newest first, 20 a page); the stored
// likers and comments show first. A comment that does not reach the service comes back in the reopened bar.
//
// The table content and loading, the menus and the actions live in files of their own beside this one.

#include "TaviActionStyleTableView.h"
#include "TaviCommentEditView.h"
#include "TaviFeedStyle.h"
#include "TaviFeedTableViewController.h"
#include "TaviLikeListView.h"
#include "TaviRefreshView.h"

#include "Kits/CommunityListRequest.h"
#include "UIKit/UIActionSheetDelegate.h"
#include "UIKit/UITableViewDataSource.h"
#include "UIKit/UITableViewDelegate.h"

#include <QJsonObject>

class UIImageView;
class UILabel;

class TaviFeedDetailViewController : public TaviFeedTableViewController,
                                     public TaviRefreshViewDelegate,
                                     public UIActionSheetDelegate,
                                     public UITableViewDataSource,
                                     public UITableViewDelegate {
public:
  enum ShowType : qint32 { kShowPlain = 0, kShowFromPush = 1, kShowOriginFeed = 2, kShowWithCommentBar = 3 };
  enum OperationType : qint32 { kFeedMenu = 0, kCommentMenu = 1 };

  static constexpr double kMenuHeight = 40;
  static constexpr double kLikersHeight = 30;
  static constexpr double kHeaderHeight = 40;
  static constexpr qint64 kLikesCount = 100;
  static constexpr qint64 kCommentsCount = 20;
  static constexpr double kCommentTextInset = 72;
  static constexpr qint64 kCommentNoLongerExists = 20014;

  static std::shared_ptr<TaviFeedDetailViewController> initWithFeed(const CommunityFeedRef& feed);
  static std::shared_ptr<TaviFeedDetailViewController> initWithFeed(const QString& feedId, const QString& commentId,
                                                                    const QJsonObject& viewExtra);
  static std::shared_ptr<TaviFeedDetailViewController> initWithFeed(const CommunityFeedRef& feed, qint32 showType);
  void setShowType(qint32 showType) { showType_ = showType; }
  qint32 showType() const { return showType_; }

  QString feedId() const { return feedId_; }
  CommunityFeedRef feed() const { return feed_; }
  QString commentId() const { return commentId_; }
  const QJsonObject& viewExtra() const { return viewExtra_; }
  std::shared_ptr<CommunityListRequest> fetchLikeRequest() const { return fetchLikeRequest_; }
  std::shared_ptr<CommunityListRequest> fecthCommentRequest() const { return fecthCommentRequest_; }
  std::shared_ptr<TaviFeedStyle> feedStyle() const { return feedStyle_; }
  std::shared_ptr<TaviLikeListView> likeListView() const { return likeListView_; }
  std::shared_ptr<TaviActionStyleTableView> actionTableView() const { return actionTableView_; }
  std::shared_ptr<TaviCommentEditView> commentEditView() const { return commentEditView_; }
  const QList<CommunityCommentRef>& reloadComments() const { return reloadComments_; }
  const QList<std::shared_ptr<TaviMutiStyleTextView>>& commentStyleViewArray() const { return commentStyleViewArray_; }
  CommunityCommentRef selectedComment() const { return selectedComment_; }
  QString replyUserId() const { return replyUserId_; }
  std::shared_ptr<UIView> menuView() const { return menuView_; }
  std::shared_ptr<UIImageView> likeImageView() const { return likeImageView_; }
  std::shared_ptr<UILabel> likeStatusLabel() const { return likeStatusLabel_; }
  std::shared_ptr<UIView> forwardBgView() const { return forwardBgView_; }
  std::shared_ptr<TaviRefreshView> refreshView() const { return refreshView_; }
  bool isViewDidAppear() const { return isViewDidAppear_; }
  bool isrefreshCommentFinish() const { return isrefreshCommentFinish_; }
  bool isHaveNextPage() const { return isHaveNextPage_; }
  qint32 operationType() const { return operationType_; }

  // Back: pops, or dismisses where the screen is the root of a presented stack.
  void popFeedDetail();

  // Content and loading (TaviFeedDetailContent.cpp).
  using StepCompletion = std::function<void(const NSError& error)>;
  void refreshNewData(StepCompletion completion);
  void fetchOnFeedFromServer(StepCompletion completion);
  void refreshFeedsLike(const QString& feedId, StepCompletion completion);
  void refreshFeedsComments(const QString& feedId, StepCompletion completion);
  void reloadCommentTableViewArrWithComments(const QList<CommunityCommentRef>& comments);
  void reloadViewsWithFeed();
  std::shared_ptr<UIView> getTableControlView();
  std::shared_ptr<UIView> creatLineInView(UIView& view);
  // The measured layout of one comment's text ("回复@name：" and the content) at the given text width.
  static std::shared_ptr<TaviMutiStyleTextView> commentTextLayout(const CommunityComment& comment, double width);

  // Menus (TaviFeedDetailMenus.cpp).
  void onClickHandlButton();
  bool isPermission_delete_content() const;
  void showActionTableViewWithImageNameList(const QStringList& imageNames, const QStringList& titles, qint32 type);
  void handleCommentActionWithTitle(const QString& title, qint64 index);
  void handleFeedActionWithTitle(const QString& title, qint64 index);
  void showSureActionMessage(const QString& message);
  void alertViewClickedButtonAtIndex(qint64 buttonIndex);
  void deleteComment();
  void spamComment();
  void spamFeed(const CommunityFeedRef& feed);
  void deletedFeed(const CommunityFeedRef& feed);
  // The likers row's last slot: the full likers list.
  void openLikersList();

  // Likes, favourites, forwarding and comments (TaviFeedDetailActions.cpp).
  void reloadLikeImageView(const CommunityFeedRef& feed);
  void didClickOnLike();
  void didClickOnForward();
  void didClikeObComment();
  void showCommentEditViewWithComment(const CommunityCommentRef& comment);
  // The input bar's checks before postComment: "" and more than 300 composed characters are refused.
  void sendCommentText(const QString& text);
  void postComment(const QString& text);

  // UIViewController:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidLayoutSubviews() override;
  QString className() const override { return QStringLiteral("TaviFeedDetailViewController"); }

  // TaviClickActionDelegate:
  bool answers(TaviClickAction action) const override;
  void customObjClickOnFeedText(UIView& customObj, const CommunityFeedRef& feed) override;
  void customObjClickOnLikeFeed(UIView& customObj, const CommunityFeedRef& feed) override;
  void customObjClickOnComment(UIView& customObj, const CommunityCommentRef& comment,
                               const CommunityFeedRef& feed) override;
  void customObjClikeOnMoreButton(UIView& customObj, const CommunityFeedRef& feed) override;
  void customObjClickOnCopy(UIView& customObj, const CommunityFeedRef& feed) override;
  void customObjClickOnFavouratesFeed(UIView& customObj, const CommunityFeedRef& feed) override;
  void customObjClickOnLikeComment(UIView& customObj, const CommunityCommentRef& comment) override;

  // UIActionSheetDelegate:
  void willPresentActionSheet(UIActionSheet& actionSheet) override;

  // TaviRefreshViewDelegate:
  bool answersRefreshData() const override { return true; }
  bool answersLoadMoreData() const override { return true; }
  void refreshData(TaviRefreshView& sender, FinishHandler loadingFinishHandler) override;
  void loadMoreData(TaviRefreshView& sender, FinishHandler loadingFinishHandler) override;

  // UITableViewDataSource:
  qint64 numberOfSectionsInTableView(UITableView& tableView) override { return 2; }
  qint64 numberOfRowsInSection(UITableView& tableView, qint64 section) override;
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  // UITableViewDelegate:
  std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  std::shared_ptr<UIView> viewForHeaderInSection(UITableView& tableView, qint64 section) override;
  std::optional<CGFloat> heightForHeaderInSection(UITableView& tableView, qint64 section) override;
  void scrollViewDidScroll(UIScrollView& scrollView) override;
  void scrollViewDidEndDragging(UIScrollView& scrollView, bool willDecelerate) override;

private:
  void buildTable();
  void buildNavigationItems();
  void buildMenuView();
  void makeRequests();
  void placeMenuView();
  static void showNetworkActivity(bool visible);
  void observeWhileVisible();
  void postFeedCompleteSucceed();
  void feedDeletedCompletion(const Notification& notification);
  void showCommentBarForType3(bool scroll);
  std::shared_ptr<UITableViewCell> feedCell(UITableView& tableView, const NSIndexPath& indexPath);
  std::shared_ptr<UITableViewCell> commentCell(UITableView& tableView, const NSIndexPath& indexPath);
  void fillLikers(const QList<CommunityLikeRef>& likes);
  void commentsAnswered(const CommunityList& list, bool hasNextPage, const NSError& error);
  void loadNextCommentPage(FinishHandler handler);
  void showStoredLikes(const StepCompletion& then);
  void showStoredComments(const StepCompletion& then);
  QStringList menuImagesFor(const QStringList& titles) const;
  static QString entryTitle(const QString& key, const QString& text);
  void commentPosted(const QString& text, const NSError& error);
  void reopenBarWith(const QString& text);
  void commentLikeAnswered(const std::weak_ptr<UIView>& row, const NSError& error);

  QString feedId_;
  CommunityFeedRef feed_;
  QString commentId_;
  std::shared_ptr<CommunityListRequest> fetchLikeRequest_;
  std::shared_ptr<CommunityListRequest> fecthCommentRequest_;
  std::shared_ptr<TaviFeedStyle> feedStyle_;
  std::shared_ptr<TaviLikeListView> likeListView_;
  std::shared_ptr<TaviActionStyleTableView> actionTableView_;
  std::shared_ptr<TaviCommentEditView> commentEditView_;
  QJsonObject viewExtra_;
  QList<CommunityCommentRef> reloadComments_;
  QList<std::shared_ptr<TaviMutiStyleTextView>> commentStyleViewArray_;
  CommunityCommentRef selectedComment_;
  QString replyUserId_;
  std::shared_ptr<UIImageView> likeImageView_;
  qint32 showType_ = kShowPlain;
  std::shared_ptr<UIView> menuView_;
  std::shared_ptr<UILabel> likeStatusLabel_;
  std::shared_ptr<UIView> forwardBgView_;
  std::shared_ptr<TaviRefreshView> refreshView_;
  bool isViewDidAppear_ = false;
  bool isrefreshCommentFinish_ = false;
  bool isHaveNextPage_ = false;
  qint32 operationType_ = kFeedMenu;
  std::vector<Subscription> visibleSubscriptions_;
};
