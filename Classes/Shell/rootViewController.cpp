/*
 * Builds the tab bar controller and its four navigation stacks, embeds it as a child, and runs the
 * first-use overlay above it. The overlay is a short chain: guideFirst shows the strip and the
 * first step, dismissFirst swaps that step for the second, and dismissSecond fades out the second
 * step and the strip together. The overlay members double as its state, since a null or disabled
 * view tells a late tap that its step is already over. Launch state is read from and written to
 * the shared state record.
 */
#include "rootViewController.h"

#include "Foundation/WeakSelf.h"

#include "Activity/VLVorla_MainViewController.h"
#include "Community/Feeds/TaviHomeFeedViewController.h"
#include "Home/VLMainViewController.h"
#include "Kits/CommunityKit.h"
#include "Mine/VLZMyViewController.h"
#include "Other/VLCommonSingleValueModel.h"
#include "Other/VLPalette.h"
#include "Shell/VLHomeMainGuideFirstView.h"
#include "Shell/VLHomeMainGuideSecondView.h"
#include "Home/VLNavigationView.h"
#include "UIKit/UIApplication.h"
#include "UIKit/UIDevice.h"
#include "UIKit/UIImage.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UITabBarController.h"
#include "UIKit/UITabBarItem.h"
#include "UIKit/UITapGestureRecognizer.h"
#include "UIKit/UIViewAnimation.h"

namespace {

// Tab pictures keep their own colours; a missing picture leaves the tab without one.
std::shared_ptr<UIImage> original(const std::shared_ptr<UIImage>& image) {
  return image ? image->imageWithRenderingMode(UIImageRenderingMode::AlwaysOriginal) : nullptr;
}

}  // namespace

// The order is binding: buildTabBarController pairs these entries with its root controllers by
// index.
const std::vector<rootViewController::Tab>& rootViewController::tabs() {
  static const std::vector<Tab> all = {
      {QStringLiteral("精选"), QStringLiteral("select_yellow"), QStringLiteral("select_gray")},
      {QStringLiteral("话题"), QStringLiteral("topic_yellow"), QStringLiteral("topic_gray")},
      {QStringLiteral("Vorla+"), QStringLiteral("vorlaAdd_yellow"), QStringLiteral("vorlaAdd_gray")},
      {QStringLiteral("我"), QStringLiteral("my_yellow"), QStringLiteral("my_gray")},
  };
  return all;
}

void rootViewController::viewDidLoad() {
  view()->setBackgroundColor(VLPalette::kText);
  view()->setFrame(UIScreen::mainScreen().bounds());
  commonSingleValueModel_ = VLCommonSingleValueModel::newinstance();
  buildTabBarController();
  // Must follow buildTabBarController: later subviews lie on top, so the overlay would otherwise
  // end up beneath the tabs.
  if (commonSingleValueModel_->isFirstUsing) guideFirst();
  DidChangeStatusBarFrame();
}

void rootViewController::buildTabBarController() {
  rootTabBarController_ = std::make_shared<UITabBarController>();
  mainViewController_ = std::make_shared<VLMainViewController>();
  std::shared_ptr<UIViewController> feeds = CommunityKit::feedsViewController();
  // A community kit set up without its feeds maker still gets the community tab's own screen.
  if (!feeds) feeds = std::make_shared<TaviHomeFeedViewController>();
  // Same order and length as tabs(), which the loop below indexes with this list's positions. A
  // new tab needs an entry in both.
  const std::vector<std::shared_ptr<UIViewController>> roots = {mainViewController_, feeds,
                                                                std::make_shared<VLVorla_MainViewController>(),
                                                                std::make_shared<VLZMyViewController>()};
  std::vector<std::shared_ptr<UIViewController>> navigationControllers;
  for (size_t i = 0; i < roots.size(); ++i) navigationControllers.push_back(makeTab(roots[i], tabs()[i]));
  // The cast is valid because makeTab returns navigation controllers; the front one wraps
  // mainViewController_.
  mainNavigationController_ = std::static_pointer_cast<UINavigationController>(navigationControllers.front());
  rootTabBarController_->setViewControllers(navigationControllers);

  // Appearance settings apply to tab bar items throughout the application, not just to these four.
  UITabBarItem::appearance().setTitleTextAttributes({std::nullopt, VLPalette::kAccent}, UIControlState::Selected);
  UITabBarItem::appearance().setTitleTextAttributes({std::nullopt, VLPalette::kPaleBackground}, UIControlState::Normal);
  rootTabBarController_->tabBar()->setBarTintColor(VLPalette::kText);
  rootTabBarController_->tabBar()->setTranslucent(false);

  view()->addSubview(rootTabBarController_->view());
  addChildViewController(rootTabBarController_);
  // In UIKit, addChildViewController leaves this notification to the caller, so the child would
  // not otherwise learn that the move is complete.
  rootTabBarController_->didMoveToParentViewController(this);
}

std::shared_ptr<UINavigationController> rootViewController::makeTab(const std::shared_ptr<UIViewController>& root,
                                                                    const Tab& tab) {
  auto item = root->tabBarItem();
  item->setTitle(tab.title);
  // Opposite top and bottom insets move the picture down by 2 without changing its height.
  item->setImageInsets(UIEdgeInsets{2, 0, -2, 0});
  const auto selected = UIImage::imageNamed(tab.selectedImage);
  const auto normal = UIImage::imageNamed(tab.image);
  // From system 7 on, a tab bar tints its pictures as templates unless they ask for original
  // rendering. The older branch hands over finished pictures, which are shown as they are.
  if (UIDevice::currentDevice().systemVersionNumber() >= 7.0) {
    item->setSelectedImage(original(selected));
    item->setImage(original(normal));
  } else {
    item->setFinishedSelectedImage(selected, normal);
  }
  auto navigation = std::make_shared<UINavigationController>(root);
  // The tab bar shows the items of the controllers it holds; the navigation controller shows its root's.
  navigation->setTabBarItem(item);
  return navigation;
}

void rootViewController::DidChangeStatusBarFrame() {
  // The comparison is exact, so an ordinary bar 20 high gives false. Running it at the end of
  // viewDidLoad sets the flag without waiting for a first frame change.
  VLCommonSingleValueModel::newinstance()->isFinishLaunching =
      UIApplication::sharedApplication().statusBarFrame().height() == UIApplication::kInCallStatusBarHeight;
}

void rootViewController::guideFirst() {
  addNavigationControllerView();
  const CGRect screen = UIScreen::mainScreen().bounds();
  // The first step starts at y 100, below the strip, which takes y 0 to 64; on a screen 568 high
  // it is 468 high.
  homeMainGuideFirstView_ =
      std::make_shared<VLHomeMainGuideFirstView>(CGRect(0, 100, screen.width(), screen.height() - 100));
  homeMainGuideFirstView_->setDelegate(std::dynamic_pointer_cast<rootViewController>(sharedController()));
  view()->addSubview(homeMainGuideFirstView_);
}

void rootViewController::addNavigationControllerView() {
  navigationControllerView_ =
      std::make_shared<VLNavigationView>(CGRect(0, 0, UIScreen::mainScreen().bounds().width(), 64));
  // Kept in a member so that dismissFirst can disarm it while the strip stays on screen.
  navigationTap_ = std::make_shared<UITapGestureRecognizer>([this](UIGestureRecognizer&) { dismissFirst(); });
  navigationControllerView_->addGestureRecognizer(navigationTap_);
  view()->addSubview(navigationControllerView_);
}

void rootViewController::dismissFirst() {
  // The strip and the first step both lead here; only the first of those taps moves on.
  if (!homeMainGuideFirstView_) return;
  homeMainGuideFirstView_->removeFromSuperview();
  // Clearing the member is what makes the guard above turn away a second call, which would
  // otherwise stack another second step.
  homeMainGuideFirstView_.reset();
  // The strip remains visible during the second step, but its tap no longer does anything.
  if (navigationTap_) navigationTap_->removeAllTargets();
  guideSecondView();
}

void rootViewController::guideSecondView() {
  // Covers the whole screen and is added after the strip, so it lies above it.
  homeMainGuideSecondView_ = std::make_shared<VLHomeMainGuideSecondView>(UIScreen::mainScreen().bounds());
  homeMainGuideSecondView_->setDelegate(std::dynamic_pointer_cast<rootViewController>(sharedController()));
  view()->addSubview(homeMainGuideSecondView_);
}

void rootViewController::dismissSecond() {
  // Local owners keep both views alive until the fade ends, whatever happens to the members
  // meanwhile.
  auto second = homeMainGuideSecondView_;
  auto strip = navigationControllerView_;
  // Disabled interaction also marks a fade under way, so a repeated call does not start a second
  // animation.
  if (!second || !second->isUserInteractionEnabled()) return;
  // Taps during the fade go nowhere.
  second->setUserInteractionEnabled(false);
  UIViewAnimation::animateWithDuration(
      kFadeDuration,
      [second, strip] {
        second->setAlpha(0);
        if (strip) strip->setAlpha(0);
      },
      [weak = weakSelf(this), second, strip](bool) {
        // The views are removed before the controller is looked up, so they leave the screen even
        // if it has gone.
        if (strip) strip->removeFromSuperview();
        second->removeFromSuperview();
        auto self = weak.lock();
        if (!self) return;
        // If the overlay was shown again during the half-second fade, the members hold new views;
        // comparing first keeps those from being dropped.
        if (self->homeMainGuideSecondView_ == second) self->homeMainGuideSecondView_.reset();
        if (self->navigationControllerView_ == strip) self->navigationControllerView_.reset();
      });
}
