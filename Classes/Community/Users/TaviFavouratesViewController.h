#pragma once
// "我的收藏", the posts the signed-in community user has collected, as a community feed list of the favourites
// type (every post shows, whatever its status). A row's collect button toggles the post through the login gate and
// the kit, and a toast tells the outcome ("收藏成功" / "取消收藏成功", or the kit's error, which leaves the
// post's flag as it was). Any collect change announced by "kTaviFavouratesFeedOperationFinishNotification",
// this list's own or another screen's, redraws the rows from the posts at hand without asking the server again, so
// a dropped post keeps its row, ready to be collected again, until the next refresh.
//
// The discover menu makes it plainly, sets the kit's favourites request and the title, and pushes it.

#include "Community/Feeds/TaviFeedTableViewController.h"
#include "Foundation/Subscription.h"

class TaviFavouratesViewController : public TaviFeedTableViewController {
public:
  static constexpr qint32 kFavouritesFeedType = 2;

  void favouratesFeedOperationFinish(const Notification& notification);

  // UIViewController:
  void viewDidLoad() override;
  QString className() const override { return QStringLiteral("TaviFavouratesViewController"); }

  // TaviClickActionDelegate:
  bool answers(TaviClickAction action) const override;
  void customObjClickOnFavouratesFeed(UIView& customObj, const CommunityFeedRef& feed) override;

private:
  Subscription favouratesSubscription_;
};
