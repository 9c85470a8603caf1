/*
 * Drives the four-page guide through simulated taps, drags and clock time, and checks its layout,
 * its page turning and where the three buttons on the last page lead. Most tests show a fresh
 * guide with a ScreenDriver, act on it, then run the clock so that scrolling and transitions can
 * finish before anything is read. The application, screen, location manager and single-value
 * record are shared objects that outlive each guide, so tests put the state they depend on in
 * place before acting.
 */
#include "Shell/VLUserGuideViewController.h"

#include "Account/VL_RegisterAndLoginViewController.h"
#include "Activity/Motion/PdLocationManager.h"
#include "Foundation/DebugCheck.h"
#include "Kits/PushKit.h"
#include "Other/VLCommonSingleValueModel.h"
#include "ScreenDriver.h"
#include "TestResets.h"
#include "Shell/VLHomeMainGuideFirstView.h"
#include "Other/VLRoutes.h"
#include "Shell/VLUserGuideImageView.h"
#include "Shell/rootViewController.h"
#include "UIKit/UIApplication.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UIScrollView.h"

#include <gtest/gtest.h>

namespace {

// Keeps the scroll view's subview order, which the callers rely on as page order, and skips
// subviews of other types. The pointers are not owning, so the guide must outlive the result.
std::vector<VLUserGuideImageView*> pages(const VLUserGuideViewController& guide) {
  std::vector<VLUserGuideImageView*> found;
  for (const auto& view : guide.scrollView()->subviews())
    if (auto* page = dynamic_cast<VLUserGuideImageView*>(view.get())) found.push_back(page);
  return found;
}

void showLastPage(const VLUserGuideViewController& guide, ScreenDriver& driver) {
  // The fourth page starts three screen heights down, at 3 * 667 = 2001 on a 667-point screen. The
  // buttons sit on that page, so a tap reaches them only after this scroll.
  guide.scrollView()->setContentOffset(CGPoint(0, 3 * UIScreen::mainScreen().bounds().height()));
  driver.runFor(0.1);
}

}  // namespace

TEST(VLUserGuideViewController, BuildingItRegistersForNotificationsAndWatchesSignificantChanges) {
  // Monitoring may still be on from earlier use of the shared manager. Stopping it first means the
  // later check can pass only if this guide started it.
  PdLocationManager::sharedInstance().stopSignificant();
  // Starts from the opposite style, so that reading Default at the end proves a change.
  UIApplication::sharedApplication().setStatusBarStyle(UIStatusBarStyle::LightContent);
  auto guide = std::make_shared<VLUserGuideViewController>();
  ScreenDriver driver;
  driver.show(guide);
  EXPECT_EQ(PushKit::registeredTypes(), 7);
  EXPECT_EQ(PushKit::registeredCategories(), QStringList{"category1"});
  EXPECT_TRUE(
      PdLocationManager::sharedInstance().significantLocationManager()->isMonitoringSignificantLocationChanges());
  EXPECT_EQ(UIApplication::sharedApplication().statusBarStyle(), UIStatusBarStyle::Default);
}

TEST(VLUserGuideViewController, FourPicturePagesStackedVertically) {
  auto guide = std::make_shared<VLUserGuideViewController>();
  ScreenDriver driver;
  driver.show(guide);
  auto scroll = guide->scrollView();
  ASSERT_TRUE(scroll);
  EXPECT_EQ(scroll->frame(), CGRect(0, 0, 375, 667));
  EXPECT_EQ(scroll->tag(), 101);
  // A content width of 0 leaves nothing to scroll sideways; the height is four pages, 2668 points.
  EXPECT_EQ(scroll->contentSize(), CGSize(0, 4 * 667));
  EXPECT_TRUE(scroll->isPagingEnabled());
  EXPECT_FALSE(scroll->bounces());
  EXPECT_FALSE(scroll->scrollsToTop());

  const auto all = pages(*guide);
  ASSERT_EQ(all.size(), 4u);
  // Only the first page and its neighbour are read at the start; the rest come as the guide nears them.
  EXPECT_TRUE(all[0]->image() && all[1]->image());
  EXPECT_FALSE(all[2]->image() || all[3]->image());
  // Offset 1334 puts the third page in view, which makes the fourth its neighbour and so due for
  // loading. The jump is not animated, so the pictures can be checked without running the clock.
  guide->scrollView()->setContentOffset(CGPoint(0, 2 * 667), false);
  EXPECT_TRUE(all[3]->image());
  for (int k = 1; k <= 4; ++k) {
    SCOPED_TRACE(k);
    const VLUserGuideImageView& page = *all[size_t(k - 1)];
    EXPECT_EQ(page.tag(), k);
    EXPECT_EQ(page.frame(), CGRect(0, (k - 1) * 667, 375, 667));
    ASSERT_TRUE(page.image()) << "bundle picture 引导" << k << ".jpg";
    EXPECT_EQ(page.image()->size(), CGSize(375, 667));
    // The last page still has a tap view, whose frame is checked next, but it is not attached, so
    // it can receive no taps.
    EXPECT_EQ(page.downTapView()->superview() == &page, k < 4);
    // A 150-point square centred at the bottom edge: x from 112.5 to 262.5, y from 517 to 667.
    EXPECT_EQ(page.downTapView()->frame(), CGRect(375 / 2.0 - 75, 667 - 150, 150, 150));
    EXPECT_EQ(page.delegate().expired(), k == 4);
  }
  for (const auto& button : {guide->enterButton(), guide->registerButton(), guide->loginButton()}) {
    ASSERT_TRUE(button);
    EXPECT_EQ(button->superview(), all[3]);
    EXPECT_TRUE(button->currentTitle().isEmpty());
    EXPECT_FALSE(button->currentImage());
  }
}

TEST(VLUserGuideViewController, ATapInTheLowerMiddleTurnsToTheNextPage) {
  auto guide = std::make_shared<VLUserGuideViewController>();
  ScreenDriver driver;
  driver.show(guide);
  // (187.5, 627) lies inside the tap square, while (60, 200) misses it on both axes.
  const CGPoint lowerMiddle(375 / 2.0, 667 - 40);
  const CGPoint elsewhere(60, 200);
  for (int page = 1; page <= 3; ++page) {
    driver.tap(elsewhere);
    driver.runFor(1);
    EXPECT_EQ(guide->scrollView()->contentOffset(), CGPoint(0, (page - 1) * 667)) << "page " << page;
    driver.tap(lowerMiddle);
    driver.runFor(1);
    EXPECT_EQ(guide->scrollView()->contentOffset(), CGPoint(0, page * 667)) << "page " << page;
  }
  // On the last page this point falls in the gap between the register button, which ends at x
  // 167.5, and the login button, which starts at 217.5, so no button answers the tap.
  driver.tap(lowerMiddle);
  driver.runFor(1);
  EXPECT_EQ(guide->scrollView()->contentOffset(), CGPoint(0, 3 * 667)) << "the last page has no such area";
  // Called directly because no tap can produce these numbers: only pages 1 to 3 carry a tap area.
  // Both calls must leave the offset alone.
  guide->pageTurn(4);
  guide->pageTurn(0);
  driver.runFor(1);
  EXPECT_EQ(guide->scrollView()->contentOffset(), CGPoint(0, 3 * 667));
}

TEST(VLUserGuideViewController, SwipingUpPagesThroughThePictures) {
  auto guide = std::make_shared<VLUserGuideViewController>();
  ScreenDriver driver;
  driver.show(guide);
  for (int page = 1; page <= 4; ++page) {
    // The finger travels 300 points, less than half of the 667-point page, yet each swipe must
    // turn one whole page.
    driver.drag(CGPoint(187, 500), CGPoint(187, 200));
    driver.runFor(2);
    // The fourth swipe has no page left to reach, so the expected offset stays at 3 * 667 = 2001.
    EXPECT_EQ(guide->scrollView()->contentOffset(), CGPoint(0, std::min(page, 3) * 667)) << "swipe " << page;
  }
  driver.drag(CGPoint(187, 200), CGPoint(187, 500));
  driver.runFor(2);
  EXPECT_EQ(guide->scrollView()->contentOffset(), CGPoint(0, 2 * 667));
}

TEST(VLUserGuideViewController, LastPageButtonsFollowTheScreenWidth) {
  struct Case {
    CGSize screen;
    CGRect enter;
    CGRect registration;
    CGRect login;
  };
  // In each row the enter button ends at the right screen edge (275 + 100 = 375) and the lower two
  // end 30 points above the bottom (587 + 50 = 637 of 667).
  const Case cases[] = {
      {{320, 480}, {220, 330, 100, 60}, {10, 400, 130, 50}, {190, 400, 130, 50}},
      {{375, 667}, {275, 497, 100, 50}, {37.5, 587, 130, 50}, {217.5, 587, 130, 50}},
      {{414, 736}, {294, 566, 120, 50}, {37, 656, 150, 50}, {237, 656, 150, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen.width());
    // The size must be set before the view is built, since the frames are worked out from it.
    // Asking for view() is enough to build it, with no driver needed.
    UIScreen::mainScreen().setSize(c.screen);
    auto guide = std::make_shared<VLUserGuideViewController>();
    guide->view();
    EXPECT_EQ(guide->enterButton()->frame(), c.enter);
    EXPECT_EQ(guide->registerButton()->frame(), c.registration);
    EXPECT_EQ(guide->loginButton()->frame(), c.login);
  }
}

TEST(VLUserGuideViewController, EnterPresentsARootShowingTheFirstUseOverlay) {
  VLCommonSingleValueModel::newinstance()->isFirstUsing = true;
  auto guide = std::make_shared<VLUserGuideViewController>();
  ScreenDriver driver;
  driver.show(guide);
  showLastPage(*guide, driver);
  driver.tap(guide->enterButton().get());
  driver.runFor(1);
  auto root = std::dynamic_pointer_cast<rootViewController>(guide->presentedViewController());
  ASSERT_TRUE(root);
  EXPECT_EQ(root->modalTransitionStyle(), UIModalTransitionStyle::CrossDissolve);
  EXPECT_EQ(UIApplication::sharedApplication().statusBarStyle(), UIStatusBarStyle::LightContent);
  EXPECT_TRUE(root->homeMainGuideFirstView());
  EXPECT_TRUE(driver.find<VLHomeMainGuideFirstView>());

  // Another root of the same run, the flag still set, shows the overlay again.
  auto again = std::make_shared<rootViewController>();
  again->view();
  EXPECT_TRUE(again->homeMainGuideFirstView());
}

TEST(VLUserGuideViewController, RegisterAndLoginOpenTheLoginScreenOnTheirForm) {
  struct Case {
    const char* name;
    std::shared_ptr<UIButton> (VLUserGuideViewController::*button)() const;
    bool registerForm;
  };
  const Case cases[] = {{"register", &VLUserGuideViewController::registerButton, true},
                        {"log in", &VLUserGuideViewController::loginButton, false}};
  auto record = VLCommonSingleValueModel::newinstance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The record is shared between passes, so both flags are cleared to make the form shown depend
    // on this pass's tap alone.
    record->whetherTouchRegister = record->whetherTouchLogin = false;
    auto guide = std::make_shared<VLUserGuideViewController>();
    ScreenDriver driver;
    driver.show(guide);
    showLastPage(*guide, driver);
    // The outer parentheses are required, because a call binds tighter than the ->* operator.
    driver.tap((guide.get()->*c.button)().get());
    driver.runFor(1);
    auto login = std::dynamic_pointer_cast<VL_RegisterAndLoginViewController>(guide->presentedViewController());
    ASSERT_TRUE(login);
    EXPECT_EQ(login->currentPage(), c.registerForm ? VL_RegisterAndLoginViewController::kRegisterPage
                                                   : VL_RegisterAndLoginViewController::kLoginPage);
    EXPECT_EQ(login->modalTransitionStyle(), UIModalTransitionStyle::CrossDissolve);
    guide->dismissViewControllerAnimated(false);
  }
}

TEST(VLUserGuideViewController, InAReleaseProgramWithoutALoginScreenTheGuideStaysAndNoFlagIsLeft) {
  VLRoutes::reset(TestResets::key());
  // Lets the two calls below return when a debug check fails for want of a login screen. The
  // setting is global, so it is turned back on before the expectations.
  DebugCheck::setFatal(false);
  auto guide = std::make_shared<VLUserGuideViewController>();
  ScreenDriver driver;
  driver.show(guide);
  guide->enterRegister();
  guide->enterLogin();
  driver.runFor(1);
  DebugCheck::setFatal(true);
  EXPECT_FALSE(guide->presentedViewController());
  auto record = VLCommonSingleValueModel::newinstance();
  // A flag left set would outlive this guide in the shared record.
  EXPECT_FALSE(record->whetherTouchRegister);
  EXPECT_FALSE(record->whetherTouchLogin);
}
