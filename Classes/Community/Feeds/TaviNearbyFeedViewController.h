#pragma once
// The community posts near a place, twenty to a page (feed type 3), always from the server (no stored results
// first). Made with a place (a post's location, titled with the place's name) it lists the posts around it and
// makes no location manager. Made without one, it asks for location while in use and lists the posts around each
// fix of the device after at least 50 metres of movement; a denied permission shows an alert once, a failed fix
// the toast "定位失败".

#include "TaviFeedTableViewController.h"

#include "Device/LocationManager.h"
#include "Kits/CommunityLocation.h"

#include <optional>

class TaviNearbyFeedViewController : public TaviFeedTableViewController, public CLLocationManagerDelegate {
public:
  static constexpr qint64 kPageCount = 20;
  static constexpr double kDistanceFilter = 50;
  static inline const QString kNoPermissionMessage =
      QStringLiteral("此应用程序没有权限访问地理位置信息，请在隐私设置里启用");

  TaviNearbyFeedViewController();
  TaviNearbyFeedViewController(const CommunityLocation& location, const QString& title);
  static std::shared_ptr<TaviNearbyFeedViewController> initWithLocation(const CommunityLocation& location,
                                                                        const QString& title) {
    return std::make_shared<TaviNearbyFeedViewController>(location, title);
  }

  std::shared_ptr<CLLocationManager> locationManager() const { return locationManager_; }
  const std::optional<CommunityLocation>& location() const { return location_; }

  // UIViewController:
  void viewDidLoad() override;
  QString className() const override { return QStringLiteral("TaviNearbyFeedViewController"); }

  // CLLocationManagerDelegate:
  using CLLocationManagerDelegate::locationManager;
  void locationManager(CLLocationManager& manager, const QList<CLLocation>& didUpdateLocations) override;
  void locationManager(CLLocationManager& manager, const NSError& didFailWithError) override;

private:
  void locateDevice();
  void showNoPermissionAlert();

  std::shared_ptr<CLLocationManager> locationManager_;
  std::optional<CommunityLocation> location_;
};
