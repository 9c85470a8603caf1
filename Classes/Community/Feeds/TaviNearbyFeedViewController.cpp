/*
 * Builds a nearby-posts request from a place and has the inherited feed list load it. The place is
 * either given at construction, or comes from the location manager, which is started when the view
 * loads and replaces the request at each fix. In both cases the request must be set before the
 * refresh that uses it.
 */
#include "TaviNearbyFeedViewController.h"

#include "TaviAddition.h"
#include "TaviCommunityText.h"
#include "TaviShowToast.h"

#include "Foundation/SystemLog.h"
#include "Foundation/WeakSelf.h"
#include "UIKit/UIAlertController.h"

TaviNearbyFeedViewController::TaviNearbyFeedViewController() { setIsShowLocalData(false); }

TaviNearbyFeedViewController::TaviNearbyFeedViewController(const CommunityLocation& location, const QString& title)
    : location_(location) {
  setIsShowLocalData(false);
  setTitle(title);
  setFetchFeedsController(CommunityListRequest::nearbyFeeds(location, kPageCount));
  // Before the view loads this only shows the network activity; the first page is asked for when it loads.
  refreshDataFromServer({});
}

void TaviNearbyFeedViewController::viewDidLoad() {
  TaviFeedTableViewController::viewDidLoad();
  // The title moves into the title view and is then cleared; the order matters, because the title
  // view is made from the title's text.
  setTitleViewWithTitle(*this, title());
  setTitle(QString());
  // Locating waits until the view loads, since sharedSelf needs an object already owned by a
  // shared_ptr, which is not yet so in the constructor.
  if (!location_) locateDevice();
  feedsTableView()->setFeedType(TaviFeedStyle::kFeedTypeNearby);
}

void TaviNearbyFeedViewController::locateDevice() {
  const CLAuthorizationStatus status = CLLocationManager::authorizationStatus();
  // The alert does not end the method: the manager is still made and started after it.
  if (status == CLAuthorizationStatus::Restricted || status == CLAuthorizationStatus::Denied) showNoPermissionAlert();
  if (!CLLocationManager::locationServicesEnabled()) NSLog(QStringLiteral("---------- 未开启定位"));
  locationManager_ = CLLocationManager::create();
  // The delegate is set before the updates start, so that the first fix or failure finds its
  // receiver.
  locationManager_->setDelegate(std::static_pointer_cast<CLLocationManagerDelegate>(sharedSelf(this)));
  locationManager_->setDesiredAccuracy(kCLLocationAccuracyBest);
  locationManager_->setDistanceFilter(kDistanceFilter);
  locationManager_->startUpdatingLocation();
  // The list needs the location only while it lives.
  if (!CLLocationManager::locationServicesEnabled() || status == CLAuthorizationStatus::NotDetermined)
    locationManager_->requestWhenInUseAuthorization();
}

void TaviNearbyFeedViewController::showNoPermissionAlert() {
  auto alert = UIAlertController::alertControllerWithTitle(
      QString(), taviCommunityText(QStringLiteral("No location"), kNoPermissionMessage), UIAlertControllerStyle::Alert);
  alert->addAction(UIAlertAction::actionWithTitle(QStringLiteral("好的"), UIAlertActionStyle::Cancel, {}));
  presentViewController(alert, true);
}

void TaviNearbyFeedViewController::locationManager(CLLocationManager& manager, const QList<CLLocation>&) {
  // Reads the manager's current location and ignores the list passed in; without one, the request
  // and the posts stay as they are.
  const auto fix = manager.location();
  if (!fix) return;
  CommunityLocation here;
  here.latitude = fix->coordinate().latitude;
  here.longitude = fix->coordinate().longitude;
  // The fix goes into the request only. location_ stays empty, so location() answers a place only
  // for a list that was made with one.
  setFetchFeedsController(CommunityListRequest::nearbyFeeds(here, kPageCount));
  refreshDataFromServer({});
}

void TaviNearbyFeedViewController::locationManager(CLLocationManager&, const NSError&) {
  // A failure leaves the last request in place and does not stop the updates, so a later fix can
  // still fill the list.
  TaviShowToast::fetchFailWithNoticeMessage(
      taviCommunityText(QStringLiteral("fail to location"), QStringLiteral("定位失败")));
}
