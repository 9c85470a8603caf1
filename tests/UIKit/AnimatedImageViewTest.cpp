/*
 * Plays small generated GIFs in an image view and checks which frame is up after the run loop has
 * run for a given time. Playback needs the view to be in a window, so a fixture puts it in one
 * before the data is set. Frame index, loop count and visible pixel are read back from the view.
 * Bad data handed over directly empties the view, while a failed download leaves the earlier
 * picture in place.
 */
#include "DevServerFixture.h"
#include "Foundation/RunLoop.h"
#include "GifFixture.h"
#include "UIKit/AnimatedImageView.h"
#include "UIKit/UIWindow.h"

#include <gtest/gtest.h>

namespace {

// Each frame of the test GIFs has one colour, so a single pixel is enough to tell which frame is
// shown.
struct GifFixtureView {
  std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
  std::shared_ptr<AnimatedImageView> view = std::make_shared<AnimatedImageView>(CGRectMake(0, 0, 100, 100));
  GifFixtureView() { window->addSubview(view); }
  QRgb shown() const { return view->currentFrame().pixel(0, 0); }
};

}  // namespace

TEST(AnimatedImageView, FramesKeepTheirOwnDelaysAndShortOnesBecomeATenth) {
  GifFixtureView f;
  // Delays are given in hundredths of a second: 50 is 0.5 s and 2 is 0.02 s, while 0 is replaced
  // by 0.1 s.
  ASSERT_TRUE(f.view->setAnimatedImageData(GifFixture::make({Qt::red, Qt::green, Qt::blue}, {50, 0, 2})));
  ASSERT_EQ(f.view->frameCount(), 3);
  EXPECT_DOUBLE_EQ(f.view->frameDelay(0), 0.5);
  EXPECT_DOUBLE_EQ(f.view->frameDelay(1), 0.1);  // zero delay
  EXPECT_DOUBLE_EQ(f.view->frameDelay(2), 0.02);
  EXPECT_EQ(f.view->loopCount(), -1);
  EXPECT_EQ(f.shown(), QColor(Qt::red).rgb());
  // The frames change at 0.5, 0.6 and 0.62 s. The runs add up to 0.49, 0.51, 0.61 and 0.63 s, so
  // each check falls just before or just after a change.
  RunLoop::main().runFor(0.49);
  EXPECT_EQ(f.view->currentFrameIndex(), 0);
  RunLoop::main().runFor(0.02);
  EXPECT_EQ(f.shown(), QColor(Qt::green).rgb());
  ASSERT_TRUE(f.view->image());  // what the image view draws
  EXPECT_EQ(f.view->image()->qImage().pixel(0, 0), QColor(Qt::green).rgb());
  RunLoop::main().runFor(0.1);
  EXPECT_EQ(f.view->currentFrameIndex(), 2);
  RunLoop::main().runFor(0.02);
  EXPECT_EQ(f.view->currentFrameIndex(), 0);
  EXPECT_EQ(f.view->completedLoops(), 1);
  EXPECT_TRUE(f.view->isAnimating());
}

TEST(AnimatedImageView, LoopCountStopsOnTheLastFrame) {
  GifFixtureView f;
  ASSERT_TRUE(f.view->setAnimatedImageData(GifFixture::make({Qt::red, Qt::green}, {10, 10}, 2)));
  EXPECT_EQ(f.view->loopCount(), 2);
  // Three plays of two frames at 0.1 s take 0.6 s, so ten seconds go well past the end and would
  // reveal a further loop.
  RunLoop::main().runFor(10);
  EXPECT_FALSE(f.view->isAnimating());
  EXPECT_EQ(f.view->completedLoops(), 3);  // played once, repeated twice
  EXPECT_EQ(f.view->currentFrameIndex(), 1);

  // Without a loop block the animation plays once.
  ASSERT_TRUE(f.view->setAnimatedImageData(GifFixture::make({Qt::red, Qt::green}, {10, 10}, std::nullopt)));
  EXPECT_EQ(f.view->loopCount(), 0);
  RunLoop::main().runFor(10);
  EXPECT_EQ(f.view->completedLoops(), 1);
}

TEST(AnimatedImageView, PausesOutsideAWindowAndRejectsBadData) {
  GifFixtureView f;
  ASSERT_TRUE(f.view->setAnimatedImageData(GifFixture::make({Qt::red, Qt::green}, {10, 10})));
  f.view->removeFromSuperview();
  RunLoop::main().runFor(1);
  EXPECT_EQ(f.view->currentFrameIndex(), 0);
  f.window->addSubview(f.view);
  // The second spent outside the window does not count. Playback goes on from frame 0, and 0.15 s
  // falls between the changes at 0.1 and 0.2 s.
  RunLoop::main().runFor(0.15);
  EXPECT_EQ(f.view->currentFrameIndex(), 1);

  // Rejected data also removes the animation that was playing, so no frame of it is left to show.
  EXPECT_FALSE(f.view->setAnimatedImageData("GIF89a but not really"));
  EXPECT_EQ(f.view->frameCount(), 0);
  EXPECT_TRUE(f.view->currentFrame().isNull());
  EXPECT_FALSE(f.view->isAnimating());

  // A single frame is shown still.
  ASSERT_TRUE(f.view->setAnimatedImageData(GifFixture::make({Qt::blue}, {0})));
  EXPECT_FALSE(f.view->isAnimating());
  EXPECT_EQ(f.shown(), QColor(Qt::blue).rgb());
  EXPECT_EQ(f.view->sizeThatFits({}), CGSizeMake(8, 8));
}

class AnimatedImageViewURL : public DevServerFixture {};

TEST_F(AnimatedImageViewURL, PlaysDownloadedBytesAndReportsFailures) {
  GifFixtureView f;
  server().setOverride("/images/loading.gif",
                       DevServerReply::data("image/gif", GifFixture::make({Qt::red, Qt::green}, {20, 20})));
  server().setOverride("/images/missing.gif", DevServerReply::error(404));
  // Empty until the callback runs, so waiting for a value tells a reported failure from a download
  // still under way.
  std::optional<bool> loaded;
  f.view->setAnimatedImageWithURL(QUrl(rootUrl() + "/images/loading.gif"), [&](bool ok) { loaded = ok; });
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return loaded.has_value(); }));
  EXPECT_TRUE(*loaded);
  EXPECT_EQ(f.view->frameCount(), 2);
  EXPECT_TRUE(f.view->isAnimating());

  loaded.reset();
  f.view->setAnimatedImageWithURL(QUrl(rootUrl() + "/images/missing.gif"), [&](bool ok) { loaded = ok; });
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return loaded.has_value(); }));
  EXPECT_FALSE(*loaded);
  EXPECT_EQ(f.view->frameCount(), 2);  // the picture shown stays
}
