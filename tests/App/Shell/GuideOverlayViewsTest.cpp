/*
 * Shows guide overlays through a screen driver and checks that taps reach their delegates, then
 * checks the geometry of the subscription step against fixed screen sizes. The tap test runs one
 * loop over three overlays, giving each a delegate that ignores the call and then one that counts
 * it. The layout test builds its views directly and reads their frames, with no driver or tap.
 */
#include "ScreenDriver.h"
#include "Home/VLGuideFirstView.h"
#include "Shell/VLHomeMainGuideFirstView.h"
#include "Shell/VLHomeMainGuideSecondView.h"
#include "Home/VLNavigationView.h"
#include "Other/VLPalette.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UIScreen.h"

#include <gtest/gtest.h>

namespace {

// One object stands in for the delegates of all the overlays; both first-step protocols end in
// dismissFirst, so their taps add up in the same counter.
struct Counter : VLHomeMainGuideFirstViewDelegate, VLGuideFirstViewDelegate, VLGuideSecondViewDelegate {
  int first = 0;
  int second = 0;
  void dismissFirst() override { ++first; }
  void dismissSecond() override { ++second; }
};

// Takes none of the optional calls.
struct Silent : VLHomeMainGuideFirstViewDelegate, VLGuideFirstViewDelegate, VLGuideSecondViewDelegate {};

}  // namespace

TEST(GuideOverlayViews, ATapAnywhereTellsTheDelegateWhenItTakesTheCall) {
  ScreenDriver driver;
  auto counter = std::make_shared<Counter>();
  auto silent = std::make_shared<Silent>();
  const CGRect full(0, 0, 375, 667);

  auto home1 = std::make_shared<VLHomeMainGuideFirstView>(full);
  auto subscription1 = std::make_shared<VLGuideFirstView>(full);
  auto home2 = std::make_shared<VLHomeMainGuideSecondView>(full);
  // The lambda keeps the concrete type that setDelegate needs, while the loop handles each overlay
  // as a plain UIView.
  struct Case {
    std::shared_ptr<UIView> view;
    std::function<void(bool counting)> wire;
    int Counter::*counted;
  };
  const Case cases[] = {
      {home1, [&](bool c) { c ? home1->setDelegate(counter) : home1->setDelegate(silent); }, &Counter::first},
      {subscription1, [&](bool c) { c ? subscription1->setDelegate(counter) : subscription1->setDelegate(silent); },
       &Counter::first},
      {home2, [&](bool c) { c ? home2->setDelegate(counter) : home2->setDelegate(silent); }, &Counter::second},
  };
  for (const Case& overlay : cases) {
    SCOPED_TRACE(overlay.view->className().toStdString());
    driver.show(overlay.view);
    EXPECT_EQ(overlay.view->backgroundColor(), QColor::fromRgbF(0, 0, 0, 0.7));
    // With a delegate that overrides nothing, the tap must fall through to the default bodies
    // harmlessly.
    overlay.wire(false);
    driver.tap(CGPoint(30, 600));
    overlay.wire(true);
    // The first two overlays share a counter, so only the difference counts: the second one starts
    // from 2 and ends at 4.
    const int before = (*counter).*overlay.counted;
    driver.tap(CGPoint(30, 600));
    driver.tap(CGPoint(300, 200));
    EXPECT_EQ((*counter).*overlay.counted - before, 2);
    overlay.view->removeFromSuperview();
  }
  // The totals also catch an overlay that still answers after its removal, which the differences
  // could miss.
  EXPECT_EQ(counter->first, 4);
  EXPECT_EQ(counter->second, 2);
}

TEST(GuideOverlayViews, SubscriptionFirstStepFramesTheGroupTabs) {
  UIScreen::mainScreen().setSize(CGSize(414, 736));
  // The view is only 576 high, yet the expected sizes follow the screen's 736: the line is 0.18 *
  // 736 = 132.48 high.
  VLGuideFirstView step(CGRect(0, 160, 414, 736 - 160));
  const double H = 736;
  EXPECT_EQ(step.typeFrameImageView()->frame(), CGRect(0, -55, 414, 55));
  const CGRect line(0.12 * 414, 0, 0.4 * 414, 0.18 * H);
  EXPECT_EQ(step.lineImageView()->frame(), line);
  // Each frame hangs on the one before: the line ends at x 215.28 and y 132.48, so the text starts
  // at (225.28, 102.48).
  const CGRect text(line.right() + 10, line.bottom() - 30, 0.4 * 414, 0.07 * H);
  EXPECT_EQ(step.textImageView()->frame(), text);
  EXPECT_EQ(step.slipRightImageView()->frame(), CGRect(text.right() - 100, text.bottom() + 0.05 * H, 100, 60));
  for (auto* picture : {step.typeFrameImageView().get(), step.lineImageView().get(), step.textImageView().get(),
                        step.slipRightImageView().get()})
    EXPECT_TRUE(picture->image()) << "bundle picture missing";
  EXPECT_EQ(step.typeFrameImageView()->contentMode(), UIViewContentMode::ScaleToFill);
  EXPECT_EQ(step.textImageView()->contentMode(), UIViewContentMode::ScaleAspectFill);
  EXPECT_FALSE(step.textImageView()->clipsToBounds());

  VLNavigationView strip(CGRect(0, 0, 414, 64));
  EXPECT_EQ(strip.backgroundColor(), VLPalette::kDimmed);
  EXPECT_TRUE(strip.isUserInteractionEnabled());
  EXPECT_TRUE(strip.gestureRecognizers().empty()) << "its owner attaches the tap";
}
