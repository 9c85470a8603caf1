/*
 * Each test builds a root screen, loads its view directly or through ScreenDriver, and then
 * inspects what loading set up: the tabs, the launch flag or the first-use overlay. Several tests
 * steer that load through shared state (settings, the feeds factory, the application object, the
 * single value record), which has to be written before the view loads. The overlay tests then move
 * on by taps or a direct call and follow the views as they are replaced and removed. Frames and
 * tap points are in points on a 375 by 667 screen.
 */
#include "Shell/rootViewController.h"

#include "Activity/VLVorla_MainViewController.h"
#include "Community/Feeds/TaviHomeFeedViewController.h"
#include "Foundation/RunLoop.h"
#include "Foundation/Settings.h"
#include "Home/VLMainViewController.h"
#include "Kits/CommunityKit.h"
#include "Mine/VLZMyViewController.h"
#include "Other/VLCommonSingleValueModel.h"
#include "ScreenDriver.h"
#include "Shell/VLHomeMainGuideFirstView.h"
#include "Shell/VLHomeMainGuideSecondView.h"
#include "Home/VLNavigationView.h"
#include "UIKit/UIApplication.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UITabBarController.h"
#include "UIKit/UITabBarItem.h"

#include <gtest/gtest.h>

namespace {

// Takes the bottom controller of the tab's navigation stack, so a pushed screen would not change
// the answer. Null means the tab is not a navigation controller; the index must be in range and
// the stack non-empty.
std::shared_ptr<UIViewController> tabRoot(const rootViewController& root, size_t index) {
  auto navigation =
      std::dynamic_pointer_cast<UINavigationController>(root.rootTabBarController()->viewControllers()[index]);
  return navigation ? navigation->viewControllers().front() : nullptr;
}

struct IconPixels {
  int yellow = 0;
  int grey = 0;
};

// Pixels of the icon area of tab `index` in a screenshot of a 375-point-wide screen.
IconPixels iconPixels(const QImage& shot, int index) {
  // Points become screenshot pixels here: a shot 750 pixels wide gives scale 2, so tab 2 starts at
  // 187.5 points and is sampled over x 415 to 522 and y 1256 to 1299.
  const double scale = shot.width() / 375.0;
  const double left = index * 375.0 / 4;
  IconPixels found;
  for (int y = int(628 * scale); y < int(650 * scale); ++y) {
    for (int x = int((left + 20) * scale); x < int((left + 74) * scale); ++x) {
      const QColor c = shot.pixelColor(x, y);
      // The two tests cannot both hold, as one needs blue below 120 and the other above 200.
      // Blended edge pixels may count as neither, and the bar's own 51,51,51 counts as neither.
      if (c.red() > 200 && c.green() > 160 && c.blue() < 120) ++found.yellow;
      if (c.red() > 200 && c.green() > 200 && c.blue() > 200) ++found.grey;
    }
  }
  return found;
}

}  // namespace

TEST(rootViewController, FourTabsInOrderEachInItsNavigationController) {
  auto root = std::make_shared<rootViewController>();
  ScreenDriver driver;
  driver.show(root);

  auto tabs = root->rootTabBarController();
  ASSERT_TRUE(tabs);
  EXPECT_EQ(tabs->parentViewController(), root);
  EXPECT_TRUE(tabs->view()->isDescendantOfView(root->view().get()));
  EXPECT_EQ(root->view()->backgroundColor(), QColor(51, 51, 51));
  // Has to stop the test on a wrong count, because tabRoot and the loop below index the tabs
  // without a check.
  ASSERT_EQ(tabs->viewControllers().size(), 4u);
  EXPECT_EQ(tabs->selectedIndex(), 0);

  EXPECT_TRUE(std::dynamic_pointer_cast<VLMainViewController>(tabRoot(*root, 0)));
  EXPECT_TRUE(std::dynamic_pointer_cast<TaviHomeFeedViewController>(tabRoot(*root, 1)));
  EXPECT_TRUE(std::dynamic_pointer_cast<VLVorla_MainViewController>(tabRoot(*root, 2)));
  EXPECT_TRUE(std::dynamic_pointer_cast<VLZMyViewController>(tabRoot(*root, 3)));
  // Compares identity, not just type: the accessors must hand out the very objects that sit in the
  // tab bar.
  EXPECT_EQ(tabRoot(*root, 0), root->mainViewController());
  EXPECT_EQ(tabs->viewControllers()[0], root->mainNavigationController());

  const QString titles[] = {"精选", "话题", "Vorla+", "我"};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(titles[i].toStdString());
    auto item = tabRoot(*root, i)->tabBarItem();
    EXPECT_EQ(item->title(), titles[i]);
    EXPECT_EQ(tabs->viewControllers()[i]->tabBarItem(), item) << "the bar shows the root's item";
    // Equal and opposite top and bottom insets move the icon down 2 points without changing its
    // height.
    EXPECT_EQ(item->imageInsets(), (UIEdgeInsets{2, 0, -2, 0}));
    ASSERT_TRUE(item->image());
    ASSERT_TRUE(item->selectedImage());
    // With AlwaysOriginal the picture keeps its own colours instead of being used as a mask for
    // the bar's tint.
    EXPECT_EQ(item->image()->renderingMode(), UIImageRenderingMode::AlwaysOriginal);
    EXPECT_EQ(item->selectedImage()->renderingMode(), UIImageRenderingMode::AlwaysOriginal);
    EXPECT_NE(item->image()->qImage(), item->selectedImage()->qImage());
    EXPECT_TRUE(driver.findByText(titles[i]));
  }

  EXPECT_EQ(tabs->tabBar()->barTintColor(), QColor(51, 51, 51));
  EXPECT_FALSE(tabs->tabBar()->isTranslucent());
  auto item = tabRoot(*root, 0)->tabBarItem();
  EXPECT_EQ(item->effectiveTitleTextAttributes(UIControlState::Selected).foregroundColor, QColor(255, 209, 69));
  EXPECT_EQ(item->effectiveTitleTextAttributes(UIControlState::Normal).foregroundColor, QColor(238, 238, 238));
}

TEST(rootViewController, TabIconsShowInTheirOwnColours) {
  // From system version 7 through the rendering mode, before it through the finished-image call.
  for (const char* version : {"9.3", "6.1"}) {
    Settings::setValue("deviceSystemVersion", QString::fromLatin1(version));
    auto root = std::make_shared<rootViewController>();
    ScreenDriver driver;
    driver.show(root);
    // Tab 0 is the selection right after loading, while 2 needs a real switch, so both the initial
    // icons and the changed ones are captured.
    for (int selected : {0, 2}) {
      root->rootTabBarController()->setSelectedIndex(selected);
      driver.runFor(0.1);
      const QImage shot = driver.screenshot();
      for (int tab = 0; tab < 4; ++tab) {
        SCOPED_TRACE(testing::Message() << "system " << version << ", selected " << selected << ", tab " << tab);
        const IconPixels pixels = iconPixels(shot, tab);
        if (tab == selected) {
          EXPECT_GT(pixels.yellow, 20);
          EXPECT_EQ(pixels.grey, 0);
        } else {
          EXPECT_GT(pixels.grey, 20);
          EXPECT_EQ(pixels.yellow, 0);
        }
      }
    }
  }
}

TEST(rootViewController, TopicTabComesFromTheCommunityFeedsEntryPoint) {
  auto made = std::make_shared<TaviHomeFeedViewController>();
  // The factory returns one known instance, so finding that same pointer in the tab proves that
  // the root asked CommunityKit for it. It must be installed before view() loads the tabs.
  CommunityKit::setFeedsViewControllerFactory([made] { return made; });
  auto root = std::make_shared<rootViewController>();
  root->view();
  EXPECT_EQ(tabRoot(*root, 1), made);

  // Replaces the fixed-instance factory above; with that one still in place, the two calls below
  // would return the same screen.
  TaviHomeFeedViewController::registerFeedsEntryPoint();
  auto first = CommunityKit::feedsViewController();
  EXPECT_TRUE(std::dynamic_pointer_cast<TaviHomeFeedViewController>(first));
  EXPECT_NE(CommunityKit::feedsViewController(), first) << "a new screen each time";
}

TEST(rootViewController, InCallStatusBarAtLoadSetsIsFinishLaunching) {
  for (bool inCall : {false, true}) {
    SCOPED_TRACE(inCall ? "in call" : "normal status bar");
    UIApplication::sharedApplication().setInCall(inCall);
    auto record = VLCommonSingleValueModel::newinstance();
    // Starts the flag at the opposite of the expected value, so the check passes only if loading
    // writes it. In a call it goes from false to true, otherwise from true to false.
    record->isFinishLaunching = !inCall;
    auto root = std::make_shared<rootViewController>();
    root->view();
    EXPECT_EQ(UIApplication::sharedApplication().statusBarFrame().height(), inCall ? 40 : 20);
    EXPECT_EQ(record->isFinishLaunching, inCall);
    // Set once at load: a later change of the status bar does not reach it.
    UIApplication::sharedApplication().setInCall(!inCall);
    EXPECT_EQ(record->isFinishLaunching, inCall);
  }
}

TEST(rootViewController, NoOverlayUnlessFirstUsing) {
  // Nothing here writes isFirstUsing, so the test needs the flag to be unset on entry.
  auto root = std::make_shared<rootViewController>();
  ScreenDriver driver;
  driver.show(root);
  EXPECT_FALSE(root->homeMainGuideFirstView());
  EXPECT_FALSE(root->navigationControllerView());
  EXPECT_FALSE(driver.find<VLNavigationView>());
  EXPECT_FALSE(driver.find<VLHomeMainGuideFirstView>());
  EXPECT_FALSE(driver.find<VLHomeMainGuideSecondView>());
}

TEST(rootViewController, OverlayStepsAdvanceByTapAndFadeAway) {
  enum class FirstTap { Overlay, Strip };
  for (FirstTap first : {FirstTap::Overlay, FirstTap::Strip}) {
    SCOPED_TRACE(first == FirstTap::Overlay ? "tap on the first step" : "tap on the strip");
    VLCommonSingleValueModel::newinstance()->isFirstUsing = true;
    auto root = std::make_shared<rootViewController>();
    ScreenDriver driver;
    driver.show(root);

    auto strip = root->navigationControllerView();
    auto step1 = root->homeMainGuideFirstView();
    ASSERT_TRUE(strip && step1);
    EXPECT_EQ(strip->frame(), CGRect(0, 0, 375, 64));
    EXPECT_EQ(step1->frame(), CGRect(0, 100, 375, 567));
    EXPECT_EQ(strip->superview(), root->view().get());
    // A higher subview index lies in front, so the step covers the tab bar's view and receives the
    // taps meant for it.
    EXPECT_GT(root->view()->indexOfSubview(step1.get()),
              root->view()->indexOfSubview(root->rootTabBarController()->view().get()));

    // The point 200,400 falls inside the first step (y 100 to 667) and 100,30 inside the strip (y
    // 0 to 64); both must lead to the same second step.
    driver.tap(first == FirstTap::Overlay ? CGPoint(200, 400) : CGPoint(100, 30));
    EXPECT_FALSE(root->homeMainGuideFirstView());
    // The local pointer keeps the step alive after the root lets go of it, so its removal from the
    // view tree can be checked separately.
    EXPECT_FALSE(step1->superview());
    auto step2 = root->homeMainGuideSecondView();
    ASSERT_TRUE(step2);
    EXPECT_EQ(step2->frame(), CGRect(0, 0, 375, 667));
    EXPECT_GT(root->view()->indexOfSubview(step2.get()), root->view()->indexOfSubview(strip.get()));
    EXPECT_TRUE(strip->superview()) << "the strip stays for the second step";

    driver.tap(CGPoint(60, 500));
    driver.runFor(0.25);
    EXPECT_TRUE(step2->superview()) << "fading";
    EXPECT_TRUE(strip->superview());
    // The alpha property already holds its end value while the view is still attached. Removal
    // comes later, between 0.25 and 0.55 seconds after the tap, and takes the strip along.
    EXPECT_EQ(step2->alpha(), 0);
    driver.runFor(0.3);
    EXPECT_FALSE(step2->superview());
    EXPECT_FALSE(strip->superview());
    EXPECT_FALSE(root->homeMainGuideSecondView());
    EXPECT_FALSE(root->navigationControllerView());

    // Nothing of the overlay is left to catch taps: the tab bar answers again.
    driver.tapText(QStringLiteral("我"));
    EXPECT_EQ(root->rootTabBarController()->selectedIndex(), 3);
    EXPECT_TRUE(VLCommonSingleValueModel::newinstance()->isFirstUsing) << "the root does not clear it";
  }
}

TEST(rootViewController, OverlayPicturesLieWhereTheyPoint) {
  VLCommonSingleValueModel::newinstance()->isFirstUsing = true;
  auto root = std::make_shared<rootViewController>();
  ScreenDriver driver;
  driver.show(root);
  auto step1 = root->homeMainGuideFirstView();
  ASSERT_TRUE(step1);
  EXPECT_EQ(step1->backgroundColor(), QColor::fromRgbF(0, 0, 0, 0.7));
  // Frames are relative to the step, which starts at y 100, so -41 is 59 on the screen. The
  // picture ends at 4, where the line below begins.
  EXPECT_EQ(step1->typeFrameImageView()->frame(), CGRect(0, -41, 375, 45));
  EXPECT_EQ(step1->lineImageView()->frame(), CGRect(45, 4, 112.5, 0.18 * 667));
  // The fractions are of the 667-point screen, not of the step's 567. The line ends at 4 + 120.06
  // = 124.06; the text starts 50 above that, at 74.06, and 10 points right of the line's edge at
  // 157.5.
  EXPECT_EQ(step1->textImageView()->frame(), CGRect(167.5, 4 + 0.18 * 667 - 50, 150, 0.07 * 667));
  EXPECT_EQ(step1->slipRightImageView()->frame(),
            CGRect(267.5, 4 + 0.18 * 667 - 50 + 0.07 * 667 + 0.05 * 667, 100, 60));
  for (auto* picture : {step1->typeFrameImageView().get(), step1->lineImageView().get(), step1->textImageView().get(),
                        step1->slipRightImageView().get()})
    EXPECT_TRUE(picture->image()) << "bundle picture missing";
  EXPECT_EQ(step1->lineImageView()->contentMode(), UIViewContentMode::ScaleAspectFill);
  // Aspect fill can draw beyond the frame, so clipping is what keeps the line within its 112.5
  // points of width.
  EXPECT_TRUE(step1->lineImageView()->clipsToBounds());

  root->dismissFirst();
  auto step2 = root->homeMainGuideSecondView();
  ASSERT_TRUE(step2);
  // The three pictures join up: the icon ends at y 53, where the line starts, and the line's lower
  // left corner at 253,173 is the text's upper right corner.
  EXPECT_EQ(step2->subscriptionImageView()->frame(), CGRect(333, 28, 25, 25));
  EXPECT_EQ(step2->lineImageView()->frame(), CGRect(253, 53, 90, 120));
  EXPECT_EQ(step2->textImageView()->frame(), CGRect(123, 173, 130, 50));
  for (auto* picture :
       {step2->subscriptionImageView().get(), step2->lineImageView().get(), step2->textImageView().get()})
    EXPECT_TRUE(picture->image()) << "bundle picture missing";
}
