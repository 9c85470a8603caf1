#include "TaviFavouratesViewController.h"

#include "Community/Feeds/TaviOperationNotifications.h"
#include "Community/Feeds/TaviShowToast.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/WeakSelf.h"
#include "Kits/CommunityActions.h"

void TaviFavouratesViewController::viewDidLoad() {
  TaviFeedTableViewController::viewDidLoad();
  feedsTableView()->setFeedType(kFavouritesFeedType);
  favouratesSubscription_ = NotificationCenter::defaultCenter().addObserver(
      this, &TaviFavouratesViewController::favouratesFeedOperationFinish,
      kTaviFavouratesFeedOperationFinishNotification, nullptr);
}

bool TaviFavouratesViewController::answers(TaviClickAction action) const {
  return action == TaviClickAction::ClickOnFavouratesFeed || TaviFeedTableViewController::answers(action);
}

void TaviFavouratesViewController::customObjClickOnFavouratesFeed(UIView&, const CommunityFeedRef& feed) {
  if (!feed) return;
  const bool wish = !feed->isFavourite;
  throughLoginGate(std::any(), [feed, wish](const NSError&) {
    CommunityActions::favouriteFeed(feed, wish, [feed, wish](const NSError& error) {
      if (error.isNull()) {
        feed->isFavourite = wish;
        NotificationCenter::defaultCenter().postNotificationName(kTaviFavouratesFeedOperationFinishNotification,
                                                                 feed.get());
      }
      TaviShowToast::favouriteFeedFail(error, wish);
    });
  });
}

void TaviFavouratesViewController::favouratesFeedOperationFinish(const Notification&) {
  if (auto table = feedsTableView()) table->reloadFeedData();
}
