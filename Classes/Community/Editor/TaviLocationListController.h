#pragma once
// The location picker of the post editor. While it lives it follows the device's position (updates of 15 m or
// more, authorisation asked while in use), stores each position in the edit model and lists the places the
// community service finds near it: "不显示位置" first, then the places, nearest first; no rows at all before the
// first answer. Choosing a place sets the model's location description to its name, "不显示位置" sets it empty;
// either pops the picker. The model is held weakly.

#include "Community/Feeds/TaviTableViewController.h"

#include "Device/CLLocationManagerDelegate.h"

class CLLocationManager;
class TaviEditViewModel;

class TaviLocationListController : public TaviTableViewController, public CLLocationManagerDelegate {
public:
  static constexpr double kDistanceFilter = 15;
  static constexpr qint64 kPlaceCount = 20;

  explicit TaviLocationListController(std::weak_ptr<TaviEditViewModel> editViewModel);

  std::shared_ptr<CLLocationManager> locationManager() const { return locationManager_; }
  void choosePlaceAtRow(qint64 row);

  // UIViewController:
  void viewDidLoad() override;
  QString className() const override { return QStringLiteral("TaviLocationListController"); }

  // UITableViewDataSource / UITableViewDelegate:
  qint64 numberOfRowsInSection(UITableView& tableView, qint64 section) override;
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  std::optional<CGFloat> heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override;
  void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

  // CLLocationManagerDelegate:
  using CLLocationManagerDelegate::locationManager;
  void locationManager(CLLocationManager& manager, const QList<CLLocation>& didUpdateLocations) override;
  void locationManager(CLLocationManager& manager, const NSError& didFailWithError) override;

private:
  void warnWithoutAuthorisation();
  void startLocating();
  QList<CommunityPlaceRef> places() const;

  std::weak_ptr<TaviEditViewModel> editViewModel_;
  std::shared_ptr<CLLocationManager> locationManager_;
};
