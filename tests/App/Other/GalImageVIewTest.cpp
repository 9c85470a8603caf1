/*
 * Drives one page-sized picture view with direct zoom calls and simulated touches, and checks its
 * zoom layer, its taps and its vertical scroller for tall pictures. The fixture puts a fresh view
 * on a driven screen for each test, and gestures take effect as the driver runs time forward, so
 * the gesture helpers end with such a run. Zoom is checked both as the remembered factor and as
 * the layer that displays it, because the layer can be absent while the factor still has a value.
 */
#include "Other/GalImageVIew.h"

#include "Foundation/RunLoop.h"
#include "Foundation/SystemLog.h"
#include "PinchDriver.h"
#include "ScreenDriver.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIPinchGestureRecognizer.h"
#include "UIKit/UIScrollView.h"

#include <gtest/gtest.h>

namespace {

constexpr double kPageWidth = 375;
constexpr double kPageHeight = 667;

std::shared_ptr<UIImage> picture(int width, int height) {
  QImage pixels(width, height, QImage::Format_RGB32);
  pixels.fill(Qt::darkCyan);
  return UIImage::imageWithQImage(pixels);
}

// Records which view reported a tap. The pointers serve for identity checks only; the fixture owns
// the view.
class Taps : public GalImageViewDelegate {
public:
  void galImageVIewSingleClick(GalImageVIew& imageView) override { tapped.push_back(&imageView); }
  std::vector<GalImageVIew*> tapped;
};

class GalImageVIewTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Fitted to a width of 375, the 200 by 120 picture is 225 high. That is less than the page, so
    // the zoom tests start without a vertical scroller among the subviews.
    page = std::make_shared<GalImageVIew>(CGRect(0, 0, kPageWidth, kPageHeight));
    page->setImage(picture(200, 120));
    page->setContentMode(UIViewContentMode::ScaleAspectFit);
    page->setDelegate(taps);
    driver.show(page);
  }
  // The two values work as a ratio: a larger second one zooms in, a smaller one zooms out.
  void pinch(double from, double to) {
    PinchDriver::pinch(*driver.window(), CGPoint(kPageWidth / 2, kPageHeight / 2), from, to);
    driver.runFor(0.1);
  }
  // The gap of 0.1 s is short enough for the two taps to count as one double tap. The 0.6 s
  // afterwards outlasts the wait for a single tap, so a wrongly reported one would show up, and
  // the next call cannot join with this one.
  void doubleTap() {
    driver.tap(CGPoint(kPageWidth / 2, kPageHeight / 2));
    driver.runFor(0.1);
    driver.tap(CGPoint(kPageWidth / 2, kPageHeight / 2));
    driver.runFor(0.6);
  }

  ScreenDriver driver;
  std::shared_ptr<Taps> taps = std::make_shared<Taps>();
  std::shared_ptr<GalImageVIew> page;
};

TEST_F(GalImageVIewTest, ZoomIsClampedAndLaysOutTheZoomLayer) {
  struct Case {
    double requested;
    double applied;
    CGSize contentSize;
    CGPoint contentOffset;
  };
  // Requests are clamped to 0.5 to 2. Above 1 the content grows with the zoom and the offset is
  // half the excess: at 1.5 the width is 562.5 and the offset (562.5 - 375) / 2 = 93.75. At 1 and
  // below there is nothing to pan, so both are zero.
  const Case cases[] = {
      {5, 2, CGSize(2 * kPageWidth, 2 * kPageHeight), CGPoint(kPageWidth / 2, kPageHeight / 2)},
      {2, 2, CGSize(2 * kPageWidth, 2 * kPageHeight), CGPoint(kPageWidth / 2, kPageHeight / 2)},
      {1.5, 1.5, CGSize(1.5 * kPageWidth, 1.5 * kPageHeight), CGPoint(kPageWidth / 4, kPageHeight / 4)},
      {1, 1, CGSizeZero, CGPointZero},
      {0.7, 0.7, CGSizeZero, CGPointZero},
      {0.1, 0.5, CGSizeZero, CGPointZero},
      {-3, 0.5, CGSizeZero, CGPointZero},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.requested);
    // From a zoomed-in state, so that zooming out must also bring the picture back to the middle.
    page->setScaleImageWithScale(2);
    page->setScaleImageWithScale(c.requested);
    EXPECT_EQ(page->lastScale(), c.applied);
    const auto layer = page->scaleScrollView();
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->frame(), CGRect(0, 0, kPageWidth, kPageHeight));
    EXPECT_EQ(page->subviews().back(), layer) << "the zoom layer is on top";
    EXPECT_EQ(page->scaleImgV()->transform(), CGAffineTransformMakeScale(c.applied, c.applied));
    EXPECT_EQ(layer->contentSize(), c.contentSize);
    EXPECT_EQ(layer->contentOffset(), c.contentOffset);
    // Seen through the layer, the zoomed picture is centred on the page.
    const CGRect onPage = page->scaleImgV()->convertRectToView(page->scaleImgV()->bounds(), page.get());
    // At 1.5 the picture's centre lies at 281.25 in the layer's content, and the offset of 93.75
    // brings it to 187.5, the middle of the page.
    EXPECT_NEAR(onPage.center().x(), kPageWidth / 2, 1e-9);
    EXPECT_NEAR(onPage.center().y(), kPageHeight / 2, 1e-9);
    EXPECT_NEAR(onPage.width(), kPageWidth * c.applied, 1e-9);
  }
  // The last case leaves the zoom at 0.5 and the layer is still there: a factor set directly keeps
  // the layer even at 1 or below, unlike a double tap back to normal size.
  EXPECT_EQ(page->scaleImgV()->image(), page->image());
  EXPECT_EQ(page->scaleScrollView()->backgroundColor(), QColor(Qt::black));
}

TEST_F(GalImageVIewTest, PinchStopsAtDoubleAndHalfSizeAndContinuesFromTheCurrentZoom) {
  // The capture has to exist before the first pinch, since the expected line is logged while the
  // gesture runs.
  SystemLog::Capture log;
  pinch(100, 130);
  const double afterOne = page->lastScale();
  // The fingers spread by a factor of 1.3; the test accepts a band around it instead of an exact
  // zoom.
  EXPECT_GT(afterOne, 1.1);
  EXPECT_LT(afterOne, 1.5);
  ASSERT_TRUE(page->scaleScrollView());
  EXPECT_TRUE(log.lines().filter(QRegularExpression("^--------\\d+\\.\\d{6}$")).size() > 0)
      << log.lines().join('\n').toStdString();

  // The second pinch starts over the zoom layer and adds to the zoom reached.
  pinch(100, 130);
  EXPECT_GT(page->lastScale(), afterOne + 0.1);

  // A spread of more than six times and then a squeeze to an eighteenth ask for far more than the
  // limits, so the exact end values can be compared.
  pinch(60, 400);
  EXPECT_EQ(page->lastScale(), 2);
  EXPECT_EQ(page->scaleImgV()->transform(), CGAffineTransformMakeScale(2, 2));
  pinch(360, 20);
  EXPECT_EQ(page->lastScale(), 0.5);
  EXPECT_EQ(page->scaleImgV()->transform(), CGAffineTransformMakeScale(0.5, 0.5));
  EXPECT_TRUE(taps->tapped.empty()) << "two fingers are no tap";
}

// The outcome depends on the remembered factor: 1 and 0.5 both go to 2, while 2 goes back to 1.
TEST_F(GalImageVIewTest, DoubleTapTogglesBetweenNormalAndDoubleSize) {
  doubleTap();
  EXPECT_EQ(page->lastScale(), 2);
  ASSERT_TRUE(page->scaleScrollView());
  EXPECT_EQ(page->scaleScrollView()->contentSize(), CGSize(2 * kPageWidth, 2 * kPageHeight));
  EXPECT_EQ(page->scaleScrollView()->contentOffset(), CGPoint(kPageWidth / 2, kPageHeight / 2));

  doubleTap();
  EXPECT_EQ(page->lastScale(), 1);
  EXPECT_EQ(page->scaleScrollView(), nullptr) << "back at normal size the zoom layer goes";
  EXPECT_EQ(page->subviews().size(), 0u);

  // After a pinch out to half size a double tap zooms in, not out.
  pinch(300, 40);
  EXPECT_EQ(page->lastScale(), 0.5);
  doubleTap();
  EXPECT_EQ(page->lastScale(), 2);
  EXPECT_TRUE(taps->tapped.empty()) << "double taps are not single taps";
}

TEST_F(GalImageVIewTest, SingleTapReachesTheDelegateAfterTheDoubleTapFailed) {
  driver.tap(CGPoint(kPageWidth / 2, kPageHeight / 2));
  // A single tap is held back while a second one could still follow: nothing is reported after 0.2
  // s, but the report is there by 0.5 s.
  driver.runFor(0.2);
  EXPECT_TRUE(taps->tapped.empty());
  driver.runFor(0.3);
  ASSERT_EQ(taps->tapped.size(), 1u);
  EXPECT_EQ(taps->tapped.front(), page.get());
}

TEST_F(GalImageVIewTest, PictureTallerThanThePageScrollsVertically) {
  page->setImage(picture(100, 400));
  // The scroller is set up during layout, so the test marks the view and forces the pass at once.
  // For this 100 by 400 picture the fitted height is 375 * 4 = 1500, more than the 667 of the
  // page.
  page->setNeedsLayout();
  page->layoutIfNeeded();
  const auto scroller = page->scrollView();
  ASSERT_TRUE(scroller);
  EXPECT_EQ(scroller->frame(), CGRect(0, 0, kPageWidth, kPageHeight));
  EXPECT_EQ(scroller->contentSize(), CGSize(kPageWidth, 4 * kPageWidth));
  EXPECT_EQ(page->scrollImgV()->frame(), CGRect(0, 0, kPageWidth, 4 * kPageWidth));
  EXPECT_FALSE(scroller->showsVerticalScrollIndicator());

  // Dragged up it shows the lower part; the next layout keeps the scroller and where it stands.
  driver.drag(CGPoint(kPageWidth / 2, 500), CGPoint(kPageWidth / 2, 200));
  // Long enough for the scroll to come to rest; an offset read while it still moves could not be
  // compared after the next layout.
  driver.runFor(3);
  const CGPoint scrolled = scroller->contentOffset();
  EXPECT_GT(scrolled.y(), 0);
  page->setNeedsLayout();
  page->layoutIfNeeded();
  // This compares the objects themselves: a scroller rebuilt at each layout would lose the
  // reader's position.
  EXPECT_EQ(page->scrollView(), scroller);
  EXPECT_EQ(scroller->contentOffset(), scrolled);

  // A zoom layer made over a tall picture stays above its scroller.
  page->setScaleImageWithScale(0.8);
  EXPECT_EQ(page->subviews().back(), page->scaleScrollView());

  // A picture that fits (or none) takes the scroller away.
  page->setImage(picture(300, 100));
  // At a width of 375 this picture is only 125 high. The null picture below then checks that a
  // layout without any image does not bring the scroller back.
  page->setNeedsLayout();
  page->layoutIfNeeded();
  EXPECT_EQ(page->scrollView(), nullptr);
  EXPECT_EQ(page->scrollImgV(), nullptr);
  page->setImage(nullptr);
  page->setNeedsLayout();
  page->layoutIfNeeded();
  EXPECT_EQ(page->scrollView(), nullptr);
}

}  // namespace
