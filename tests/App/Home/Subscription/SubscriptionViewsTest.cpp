/*
 * Checks the small views of the subscription screen singly: the group tab, two guide overlays and
 * the triangle marker. Views are shown and tapped through a ScreenDriver, and recorder delegates
 * collect what the taps report. Layout is read from the frames, while the triangle, which is
 * drawn, is judged by pixels of a screenshot.
 */
#include "Home/VLGuideSecondView.h"
#include "Home/VLGuideThirdView.h"
#include "Home/VLSubscriptionDrawTriangle.h"
#include "Home/VLSubscriptionTypeOneView.h"

#include "ScreenDriver.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UIScreen.h"

#include <gtest/gtest.h>

namespace {

// Keeps the tags in tap order, so one list comparison finds a missing, doubled or swapped call.
struct TabRecorder : VLSubscriptionTypeOneDelegate {
  QList<qint64> tags;
  void changeOffset(qint64 tag) override { tags << tag; }
};

// Takes both delegate roles, with one counter for each. The third guide view reports through the
// first view's delegate, so its tap counts in first.
struct GuideRecorder : VLGuideFirstViewDelegate, VLGuideSecondViewDelegate {
  int first = 0;
  int second = 0;
  void dismissFirst() override { ++first; }
  void dismissSecond() override { ++second; }
};

}  // namespace

TEST(SubscriptionTypeOneView, EachTagGetsItsNameAndPicturesAndATapTellsTheTag) {
  struct Case {
    qint64 tag;
    const char16_t* name;
    CGRect top;
    CGRect bottom;
  };
  // The label sits at (26.875, 10), 40 x 40 on a 375-point screen.
  const Case cases[] = {
      {1, u"学科", CGRect(5, 0, 50, 30), CGRect(0, 45, 93.75, 10)},
      {2, u"能力", CGRect(5, 0, 40, 30), CGRect(61.875, 35, 25, 25)},
      {3, u"规划", CGRect(5, 0, 50, 40), CGRect(46.875, 20, 40, 50)},
      {4, u"兴趣", CGRect(5, 0, 30, 30), CGRect(56.875, 30, 30, 30)},
  };
  ScreenDriver driver;
  auto recorder = std::make_shared<TabRecorder>();
  // A tab is a quarter of the screen wide, 375 / 4 = 93.75. The label's right edge is at 66.875,
  // and the lower pictures of tags 2, 3 and 4 start 5, 20 and 10 points to its left.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    auto tab = std::make_shared<VLSubscriptionTypeOneView>(CGRect(0, 100, 93.75, 60));
    tab->setImageViewWithTag(c.tag, QColor(255, 209, 69));
    tab->setDelegate(recorder);
    EXPECT_EQ(tab->typeOneNameLabel()->text(), QString::fromUtf16(c.name));
    EXPECT_EQ(tab->topImageView()->frame(), c.top);
    EXPECT_EQ(tab->bottomImageView()->frame(), c.bottom);
    EXPECT_TRUE(tab->topImageView()->image() && tab->bottomImageView()->image()) << "pictures drawn";
    // The upper picture is in place but starts transparent; the main screen raises its alpha for
    // the group in view.
    EXPECT_EQ(tab->topImageView()->alpha(), 0);
    driver.show(tab);
    driver.tap(tab.get());
    // Each tab uses the same frame, so the last one goes before the next is shown.
    tab->removeFromSuperview();
  }
  EXPECT_EQ(recorder->tags, (QList<qint64>{1, 2, 3, 4}));
}

TEST(SubscriptionTypeOneView, AnotherTagSetsOnlyTheColourAndATapWithoutDelegateDoesNothing) {
  ScreenDriver driver;
  auto tab = std::make_shared<VLSubscriptionTypeOneView>(CGRect(0, 0, 93.75, 60));
  // 7 is outside the tags 1 to 4 that have a name and pictures. Tag and colour are still taken
  // over.
  tab->setImageViewWithTag(7, Qt::red);
  EXPECT_EQ(tab->tag(), 7);
  EXPECT_EQ(tab->backgroundColor(), QColor(Qt::red));
  EXPECT_TRUE(tab->typeOneNameLabel()->text().isEmpty());
  EXPECT_EQ(tab->topImageView()->superview(), nullptr);
  driver.show(tab);
  driver.tap(tab.get());
}

TEST(SubscriptionGuides, TheSecondStepLaysOutItsPicturesAndEitherOverlayTellsItsDelegate) {
  ScreenDriver driver;
  const CGFloat W = UIScreen::mainScreen().bounds().width();
  auto second = std::make_shared<VLGuideSecondView>(UIScreen::mainScreen().bounds());
  // The pictures are placed from the right edge: at a width of 375 they start at 310, 190 and 140.
  EXPECT_EQ(second->subscriptionImageView()->frame(), CGRect(W - 65, 270, 50, 50));
  EXPECT_EQ(second->lineImageView()->frame(), CGRect(W - 185, 220, 120, 100));
  EXPECT_EQ(second->textImageView()->frame(), CGRect(W - 235, 170, 100, 50));
  for (const auto& picture : {second->subscriptionImageView(), second->lineImageView(), second->textImageView()})
    EXPECT_TRUE(picture->image());

  auto third = std::make_shared<VLGuideThirdView>(CGRect(0, 64, W, 40));
  auto recorder = std::make_shared<GuideRecorder>();
  driver.show(second);
  driver.tap(CGPoint(30, 600));  // no delegate yet
  second->setDelegate(recorder);
  driver.tap(CGPoint(30, 600));
  second->removeFromSuperview();
  driver.show(third);
  driver.tap(third.get());
  third->setDelegate(recorder);
  driver.tap(third.get());
  // Each overlay was tapped twice, the first time without a delegate. A count of 1 shows that the
  // early tap went nowhere and the later one arrived once.
  EXPECT_EQ(recorder->second, 1);
  EXPECT_EQ(recorder->first, 1);
  EXPECT_EQ(third->backgroundColor(), QColor::fromRgbF(0, 0, 0, 0.7));
}

TEST(SubscriptionDrawTriangle, DrawsAWhiteTrianglePointingUpInTheLowerHalf) {
  ScreenDriver driver;
  auto ground = std::make_shared<UIView>(CGRect(0, 0, 100, 100));
  ground->setBackgroundColor(Qt::black);
  auto triangle = std::make_shared<VLSubscriptionDrawTriangle>(CGRect(0, 0, 40, 40));
  triangle->setBackgroundColor(QColor(255, 209, 69));
  ground->addSubview(triangle);
  driver.show(ground);
  const QImage shot = driver.screenshot();
  // The screenshot may have more pixels than the screen has points, so positions are scaled before
  // a pixel is read.
  const double scale = double(shot.width()) / UIScreen::mainScreen().bounds().width();
  const auto at = [&](double x, double y) { return QColor(shot.pixel(int(x * scale), int(y * scale))); };
  EXPECT_EQ(at(20, 36), QColor(Qt::white)) << "above the bottom edge's middle";
  EXPECT_EQ(at(20, 10), QColor(255, 209, 69)) << "the upper half is ground";
  // At y 30 this point is already in the lower half, but too far left to be inside the triangle.
  EXPECT_EQ(at(3, 30), QColor(255, 209, 69)) << "beside the slope";
}
