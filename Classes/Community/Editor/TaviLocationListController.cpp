/*
 * Turns the device's position into a list of nearby places and writes the user's choice to the
 * post being edited. Loading prepares the table and starts the location manager, whose callbacks
 * drive the rest: each usable position goes to the edit model, becomes a new nearby-places request
 * and triggers a refresh from the server. The rows are derived from the fetched records, shifted
 * by one for the leading row that hides the location, and `choosePlaceAtRow` undoes the same
 * shift.
 */
#include "TaviLocationListController.h"

#include "TaviEditViewModel.h"
#include "TaviLocationTableViewCell.h"

#include "Community/Feeds/TaviAddition.h"
#include "Community/Feeds/TaviCommunityText.h"
#include "Community/Feeds/TaviShowToast.h"

#include "Device/LocationManager.h"
#include "Foundation/WeakSelf.h"
#include "Kits/CommunityKit.h"
#include "UIKit/UIAlertView.h"
#include "UIKit/UINavigationController.h"

TaviLocationListController::TaviLocationListController(std::weak_ptr<TaviEditViewModel> editViewModel)
    : editViewModel_(std::move(editViewModel)) {}

void TaviLocationListController::viewDidLoad() {
  TaviTableViewController::viewDidLoad();
  // No position is known yet, so there is nothing to fetch; the spinner covers the wait, and the
  // failure callback stops it.
  tableView()->indicatorView()->startAnimating();
  warnWithoutAuthorisation();
  // Switched-off location services are only logged here; the setup goes on and `startLocating`
  // asks for authorisation.
  if (!CLLocationManager::locationServicesEnabled()) CommunityKit::log(QStringLiteral("---------- 未开启定位"));
  setTitleViewWithTitle(*this, taviCommunityText(QStringLiteral("LocationTitle"), QStringLiteral("我的位置")));
  tableView()->registerClass(
      [](const QString& identifier) { return std::make_shared<TaviLocationTableViewCell>(identifier); },
      TaviLocationTableViewCell::kReuseIdentifier);
  startLocating();
}

void TaviLocationListController::warnWithoutAuthorisation() {
  const CLAuthorizationStatus status = CLLocationManager::authorizationStatus();
  // An undetermined status passes without a warning, because `startLocating` is about to ask the
  // user; only a refusal or a restriction is reported.
  if (status != CLAuthorizationStatus::Restricted && status != CLAuthorizationStatus::Denied) return;
  const QString message = taviCommunityText(QStringLiteral("No location"),
                                            QStringLiteral("此应用程序没有权限访问地理位置信息，请在隐私设置里启用"));
  std::make_shared<UIAlertView>(QString(), message, std::weak_ptr<UIAlertViewDelegate>(), QStringLiteral("好的"))
      ->show();
}

// The list needs positions only while it shows, so it asks for use while in use (never at all times).
void TaviLocationListController::startLocating() {
  locationManager_ = CLLocationManager::create();
  // The delegate is set before updates start, so that the first position or error has a receiver.
  // `sharedSelf` needs the controller to be held by a shared pointer already, so this can't run
  // from the constructor.
  locationManager_->setDelegate(std::static_pointer_cast<CLLocationManagerDelegate>(sharedSelf(this)));
  locationManager_->setDesiredAccuracy(kCLLocationAccuracyBest);
  locationManager_->setDistanceFilter(kDistanceFilter);
  const CLAuthorizationStatus status = CLLocationManager::authorizationStatus();
  const bool authorised =
      status == CLAuthorizationStatus::AuthorizedWhenInUse || status == CLAuthorizationStatus::AuthorizedAlways;
  // Either form of authorisation is enough to skip the request. Updates are started in both cases,
  // without waiting for the user's answer.
  if (!CLLocationManager::locationServicesEnabled() || !authorised) locationManager_->requestWhenInUseAuthorization();
  locationManager_->startUpdatingLocation();
}

// Uses the manager's current position rather than the list passed in, and does nothing when there
// is none. The request must be replaced before the refresh, or the refresh would ask for places
// near the previous position. A model that is gone does not stop the list from updating.
void TaviLocationListController::locationManager(CLLocationManager& manager, const QList<CLLocation>&) {
  const std::optional<CLLocation> location = manager.location();
  if (!location) return;
  if (auto model = editViewModel_.lock()) model->setLocation(location);
  setFetchRequest(CommunityListRequest::nearbyPlaces(location->coordinate().latitude,
                                                     location->coordinate().longitude, kPlaceCount));
  tableView()->refreshNewDataFromServer({});
}

// Ends the wait with a toast and leaves the records already listed untouched.
void TaviLocationListController::locationManager(CLLocationManager&, const NSError&) {
  TaviShowToast::fetchFailWithNoticeMessage(taviCommunityText(QStringLiteral("fail to location"), QStringLiteral("定位失败")));
  tableView()->indicatorView()->stopAnimating();
}

QList<CommunityPlaceRef> TaviLocationListController::places() const {
  return communityRecordsOf<CommunityPlaceRef>(dataArray());
}

// The extra row is the one that hides the location: 20 places give 21 rows. With no places it is
// left out too, so the table stays empty.
qint64 TaviLocationListController::numberOfRowsInSection(UITableView&, qint64) {
  const qint64 count = places().size();
  return count == 0 ? 0 : count + 1;
}

std::shared_ptr<UITableViewCell> TaviLocationListController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                  const NSIndexPath& indexPath) {
  auto cell = std::dynamic_pointer_cast<TaviLocationTableViewCell>(
      tableView.dequeueReusableCellWithIdentifier(TaviLocationTableViewCell::kReuseIdentifier, indexPath));
  if (!cell) cell = std::make_shared<TaviLocationTableViewCell>();
  const QList<CommunityPlaceRef> found = places();
  const qint64 row = indexPath.row();
  // Row 0 hides the location, so row 1 shows `found[0]` and row 20 shows `found[19]`. A row past
  // the end or a null place falls back to the same text as row 0.
  if (row == 0 || row > found.size() || !found.at(row - 1)) cell->showNoLocation();
  else cell->reloadFromLocationModel(*found.at(row - 1));
  return cell;
}

std::optional<CGFloat> TaviLocationListController::heightForRowAtIndexPath(UITableView&, const NSIndexPath&) {
  return TaviLocationTableViewCell::kRowHeight;
}

void TaviLocationListController::didSelectRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) {
  choosePlaceAtRow(indexPath.row());
}

void TaviLocationListController::choosePlaceAtRow(qint64 row) {
  const QList<CommunityPlaceRef> found = places();
  if (auto model = editViewModel_.lock()) {
    // The bounds are tested before the element is read. Row 0, a row out of range and a null place
    // all clear the description, which matches what the cell shows for them.
    const bool isPlace = row >= 1 && row <= found.size() && found.at(row - 1);
    model->setLocationDescription(isPlace ? found.at(row - 1)->name : QString());
  }
  if (auto navigation = navigationController()) (void)navigation->popViewControllerAnimated(true);
}
