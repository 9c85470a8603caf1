#pragma once
// The application's main screen: a plain controller hosting the tab bar controller with the four tabs "精选",
// "话题", "Vorla+" and "我", each root in its own navigation controller. The window's root from the second launch
// on; the first-use guide and the login screen present a new one. Made while the app-state flag isFirstUsing is
// set, it lays the two-step first-use overlay over the "精选" tab: the strip over the bars with the first step,
// then the second step, each moved on by a tap.

#include "Home/VLGuideSecondViewDelegate.h"
#include "Shell/VLHomeMainGuideFirstViewDelegate.h"
#include "UIKit/UITabBarController.h"
#include "UIKit/UIViewController.h"

#include <memory>

class UINavigationController;
class UITapGestureRecognizer;
class VLCommonSingleValueModel;
class VLHomeMainGuideFirstView;
class VLHomeMainGuideSecondView;
class VLMainViewController;
class VLNavigationView;

class rootViewController : public UIViewController,
                           public VLHomeMainGuideFirstViewDelegate,
                           public VLGuideSecondViewDelegate {
public:
  // The tab images and titles, in tab order.
  struct Tab {
    QString title;
    QString selectedImage;
    QString image;
  };
  static const std::vector<Tab>& tabs();

  rootViewController() = default;

  // The application delegate's quick actions select tabs through it.
  std::shared_ptr<UITabBarController> rootTabBarController() const { return rootTabBarController_; }
  void setRootTabBarController(std::shared_ptr<UITabBarController> controller) {
    rootTabBarController_ = std::move(controller);
  }
  std::shared_ptr<VLMainViewController> mainViewController() const { return mainViewController_; }
  std::shared_ptr<UINavigationController> mainNavigationController() const { return mainNavigationController_; }

  // isFinishLaunching of the app-state record = the status bar is exactly 40 high (a call in progress).
  void DidChangeStatusBarFrame();

  // The first-use overlay.
  void guideFirst();
  void addNavigationControllerView();
  void guideSecondView();
  std::shared_ptr<VLHomeMainGuideFirstView> homeMainGuideFirstView() const { return homeMainGuideFirstView_; }
  std::shared_ptr<VLNavigationView> navigationControllerView() const { return navigationControllerView_; }
  std::shared_ptr<VLHomeMainGuideSecondView> homeMainGuideSecondView() const { return homeMainGuideSecondView_; }

  // UIViewController:
  void viewDidLoad() override;
  QString className() const override { return QStringLiteral("rootViewController"); }

  // VLHomeMainGuideFirstViewDelegate (also the strip's tap during the first step):
  void dismissFirst() override;
  // VLGuideSecondViewDelegate:
  void dismissSecond() override;

  // Seconds the second step and the strip take to fade away.
  static constexpr double kFadeDuration = 0.5;

private:
  // The root of a tab wrapped in a new navigation controller that shows the root's tab bar item.
  std::shared_ptr<UINavigationController> makeTab(const std::shared_ptr<UIViewController>& root, const Tab& tab);
  void buildTabBarController();

  std::shared_ptr<VLCommonSingleValueModel> commonSingleValueModel_;
  std::shared_ptr<VLHomeMainGuideFirstView> homeMainGuideFirstView_;
  std::shared_ptr<VLNavigationView> navigationControllerView_;
  std::shared_ptr<UITapGestureRecognizer> navigationTap_;
  std::shared_ptr<VLHomeMainGuideSecondView> homeMainGuideSecondView_;
  std::shared_ptr<VLMainViewController> mainViewController_;
  std::shared_ptr<UINavigationController> mainNavigationController_;
  std::shared_ptr<UITabBarController> rootTabBarController_;
};
