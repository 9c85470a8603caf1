#pragma once
// The page of one community user: a header (portrait, name and gender mark, follow button, album and followed
// topics, and the tab strip with the counts of posts, following and fans) over three exchangeable lists: the
// user's posts (the inherited feed table), the users this user follows and the user's fans (grids). Scrolling the
// visible list slides the header up until only its tab strip shows. Another user's page offers "举报" unless the
// user is an official account (type 3); the own page (the session's uid) has neither report nor follow button.
//
// A follow posts "kTaviFollowUserSucceedNotification" (object: the page's user, {"isFollow": 1 or 0}); the own
// page adds or removes that user in its following grid. "update user profile success!" reloads the profile while
// the page shows; the own page inserts posted posts and counts its deleted ones. Openers push initWithUser.

#include "TaviUserCenterCollectionView.h"
#include "TaviUserCenterHeaderView.h"

#include "Community/Feeds/TaviActionStyleTableView.h"
#include "Community/Feeds/TaviFeedTableViewController.h"
#include "Community/Feeds/TaviScrollViewDelegate.h"
#include "Foundation/Subscription.h"

struct Notification;

class TaviUserCenterViewController : public TaviFeedTableViewController, public TaviScrollViewDelegate {
public:
  static inline const QString kTaviFollowUserSucceedNotification =
      QStringLiteral("kTaviFollowUserSucceedNotification");
  static inline const QString kUpdateUserProfileSuccessNotification = QStringLiteral("update user profile success!");
  enum TabType : int { Feeds = 0, Followers = 1, Fans = 2 };

  static std::shared_ptr<TaviUserCenterViewController> initWithUser(const CommunityUserRef& user);

  CommunityUserRef user() const { return user_; }
  QString uid() const { return uid_; }
  bool isOwnPage() const;
  std::shared_ptr<TaviUserCenterHeaderView> header() const { return headerView_; }
  std::shared_ptr<TaviUserCenterCollectionView> followerTableView() const { return followerTableView_; }
  std::shared_ptr<TaviUserCenterCollectionView> fansTableView() const { return fansTableView_; }
  // The report list, made on the first report.
  std::shared_ptr<TaviActionStyleTableView> actionTableView() const { return actionTableView_; }
  int visibleType() const { return visibleType_; }

  void onClickFeeds() { chooseTab(Feeds); }
  void onClickFollowers() { chooseTab(Followers); }
  void onClickFans() { chooseTab(Fans); }
  void onClickFoucus();
  void onClickAlbum();
  void onClickTopic();
  // Shows the report list; its one row reports the user.
  void userSpam();
  void updateUserProfile();
  void refreshBaseInformationWithUserProfile(const CommunityUserRef& user);

  // UIViewController:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidLayoutSubviews() override;
  QString className() const override { return QStringLiteral("TaviUserCenterViewController"); }
  // TaviClickActionDelegate:
  void customObjClickOnUser(UIView& customObj, const CommunityUserRef& user) override;
  // TaviScrollViewDelegate:
  void customScrollViewDidScroll(UIScrollView& scrollView, const CGPoint& lastPosition) override;
  void customScrollViewDidEnd(UIScrollView& scrollView, const CGPoint& lastPosition) override;

private:
  void resetBaseInfoViews();
  void wireHeader();
  void buildGrids();
  std::shared_ptr<TaviUserCenterCollectionView> makeGrid(std::shared_ptr<CommunityListRequest> request);
  UIScrollView* list(int type) const;
  void chooseTab(int type);
  void setOtherWithType(int type);
  void resetContentOffsetOfScrollView(UIScrollView& scrollView);
  void scrollViewDidScrollWithScrollView(UIScrollView& scrollView);
  void followAnswered(bool follow, const NSError& error);
  void refreshUserFollow(const Notification& notification);
  void addNewFeedDataWhenFeedCreatSucceed(const Notification& notification);
  void deletedFeedSucceedAction();
  void showActionTableViewWithImageNameList(const QStringList& imageNames, const QStringList& titles);
  void reportUser();
  void placeName(const QString& name);

  CommunityUserRef user_;
  QString uid_;
  std::shared_ptr<TaviUserCenterHeaderView> headerView_;
  std::shared_ptr<TaviUserCenterCollectionView> followerTableView_;
  std::shared_ptr<TaviUserCenterCollectionView> fansTableView_;
  std::shared_ptr<CommunityListRequest> userProfileRequest_;
  std::shared_ptr<TaviActionStyleTableView> actionTableView_;
  int visibleType_ = Feeds;
  Subscription deletedSubscription_;
  Subscription followSubscription_;
  Subscription profileSubscription_;
  Subscription postedSubscription_;
};
