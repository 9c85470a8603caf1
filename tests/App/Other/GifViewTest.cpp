/*
 * Plays GIFs through GifView and through VLDefineGifView, which holds one, and checks which frame
 * shows as run-loop time passes. Most inputs come from GifFixture, given a list of colours and a
 * list of frame delays in hundredths of a second; the tests then advance RunLoop::main() and read
 * index(), count(), timer() and the layer's contents. Loading fires the timer at once, so a view
 * with several frames already stands at index 1 before the loop turns, and expected positions
 * count from there. Waits are chosen to land between two timer steps, because a check made right
 * on a step could see either frame.
 */
#include "Other/GifView.h"
#include "Other/VLDefineGifView.h"

#include "../../UIKit/GifFixture.h"
#include "Foundation/Bundle.h"
#include "Foundation/RunLoop.h"
#include "ScreenDriver.h"
#include "UIKit/AnimatedImageView.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UIScrollView.h"

#include <gtest/gtest.h>

namespace {

// Returns 0 when the layer has no contents. That value has zero alpha, so it cannot be mistaken
// for any of the opaque colours the tests compare with, not even for black.
QRgb shownColor(const GifView& view) {
  const auto contents = view.layer().contents();
  return contents ? contents->qImage().pixel(0, 0) : 0;
}

}  // namespace

// The period is frame zero's delay divided by five: 50 hundredths is 0.5 s and gives 0.1 s, 10
// gives 0.02 s. A delay of 1 hundredth gives 0.02 s as well and not 0.002 s, so very short delays
// are raised to 0.1 s just as zero is.
TEST(GifView, EveryFrameStaysForAFifthOfFrameZerosDelay) {
  struct Case {
    int frameZeroHundredths;
    double period;
  };
  // Later frames' own delays do not count; a zero delay plays as 0.1 s, never as a spinning timer.
  for (const Case& c : {Case{10, 0.02}, Case{50, 0.1}, Case{0, 0.02}, Case{1, 0.02}}) {
    SCOPED_TRACE(c.frameZeroHundredths);
    auto view = std::make_shared<GifView>(CGRect(0, 0, 50, 50));
    // The delays 90 and 0 on the later frames are far from frame zero's, so a period that averaged
    // them or followed the current frame would fail the checks below.
    view->loadData(GifFixture::make({Qt::red, Qt::green, Qt::blue}, {c.frameZeroHundredths, 90, 0}));
    ASSERT_EQ(view->count(), 3u);
    ASSERT_TRUE(view->timer() && view->timer()->isValid());
    EXPECT_DOUBLE_EQ(view->timer()->timeInterval(), c.period);
    EXPECT_EQ(view->gifProperties().value("{GIF}").toMap().value("LoopCount").toInt(), 0);
    // Fired at once: frame 1 comes first, frame 0 when the sequence wraps.
    EXPECT_EQ(view->index(), 1u);
    EXPECT_EQ(shownColor(*view), QColor(Qt::green).rgb());
    // The three waits add up to 0.9, 1.1 and 2.1 periods after the load. The first proves that
    // frame 1 is held for nearly its whole period, the second sees frame 2, and the third sees the
    // wrap to frame 0.
    RunLoop::main().runFor(c.period * 0.9);
    EXPECT_EQ(view->index(), 1u);
    RunLoop::main().runFor(c.period * 0.2);
    EXPECT_EQ(shownColor(*view), QColor(Qt::blue).rgb());
    RunLoop::main().runFor(c.period);
    EXPECT_EQ(view->index(), 0u);
    EXPECT_EQ(shownColor(*view), QColor(Qt::red).rgb());
    view->removeFromSuperview();
  }
}

// A thousand slices of 1 ms make one second, which at a 0.02 s period holds 50 steps. One step
// either way is allowed for where the first and last fall.
TEST(GifView, ZeroDelayFiresFiftyTimesASecondAtMost) {
  auto view = std::make_shared<GifView>();
  view->loadData(GifFixture::make({Qt::red, Qt::green, Qt::blue, Qt::yellow}, {0, 0, 0, 0}));
  quint64 steps = 0;
  quint64 last = view->index();
  for (int i = 0; i < 1000; ++i) {
    RunLoop::main().runFor(0.001);
    // A slice is a twentieth of the period, so two steps do not share one and a changed index
    // counts as a single step.
    if (view->index() != last) ++steps;
    last = view->index();
  }
  EXPECT_GE(steps, 49u);
  EXPECT_LE(steps, 51u);
}

// With one frame, stepping can only come back to the same place, (0 + 1) mod 1 = 0, so the index
// stays 0 even though loading steps at once. Whether a timer exists is left open here.
TEST(GifView, SingleFrameKeepsShowingFrameZero) {
  auto view = std::make_shared<GifView>();
  view->loadData(GifFixture::make({Qt::magenta}, {10}));
  EXPECT_EQ(view->count(), 1u);
  RunLoop::main().runFor(1.0);
  EXPECT_EQ(view->index(), 0u);
  EXPECT_EQ(shownColor(*view), QColor(Qt::magenta).rgb());
}

// The index survives a second load and is reduced by the new frame count, so it stays in range
// even when the new animation is shorter than the old one.
TEST(GifView, SecondLoadStopsTheFirstTimerAndKeepsCounting) {
  auto view = std::make_shared<GifView>();
  view->loadData(GifFixture::make({Qt::red, Qt::green, Qt::blue}, {10, 10, 10}));
  // One period after the load takes the index from 1 to 2, the last of the three frames and a
  // position that the two-frame animation below does not have.
  RunLoop::main().runFor(0.02);
  ASSERT_EQ(view->index(), 2u);
  // Keep hold of the old timer: after the next load view->timer() returns the new one, and the old
  // one's validity could no longer be checked.
  const auto first = view->timer();

  view->loadData(GifFixture::make({Qt::cyan, Qt::yellow}, {50, 50}));
  EXPECT_FALSE(first->isValid());
  EXPECT_EQ(view->count(), 2u);
  EXPECT_EQ(view->index(), 1u);  // (2 + 1) mod 2
  EXPECT_EQ(shownColor(*view), QColor(Qt::yellow).rgb());
  RunLoop::main().runFor(0.05);  // the old 0.02 s period no longer steps it
  EXPECT_EQ(view->index(), 1u);
  // Together the waits reach 0.11 s, just past the new 0.1 s period, so there is one step: (1 + 1)
  // mod 2 = 0.
  RunLoop::main().runFor(0.06);
  EXPECT_EQ(view->index(), 0u);
}

TEST(GifView, BytesWithoutAnImageShowNothingAndStartNoTimer) {
  const QByteArray good = GifFixture::make({Qt::red, Qt::green}, {10, 10});
  // Twelve bytes keep a valid GIF signature but cut into the 13 bytes of header and screen
  // descriptor, so bytes that begin correctly must be turned down just like an empty array or
  // plain text.
  for (const QByteArray& bytes : {QByteArray(), QByteArray("not an image"), good.left(12)}) {
    auto view = std::make_shared<GifView>();
    view->loadData(bytes);
    EXPECT_EQ(view->count(), 0u);
    EXPECT_FALSE(view->timer());
    EXPECT_FALSE(view->layer().contents());
    RunLoop::main().runFor(0.5);
    EXPECT_EQ(view->index(), 0u);
  }
}

TEST(GifView, AFrameThatDoesNotDecodeEndsTheLoopBeforeIt) {
  const QByteArray whole = GifFixture::make({Qt::red, Qt::green, Qt::blue}, {10, 10, 10});
  // The last frame's data is missing: the file names three frames, two decode.
  auto view = std::make_shared<GifView>();
  // Cuts inside the last frame: its graphic control extension takes 8 bytes and its image
  // descriptor 10, and one more byte is kept. The frame is therefore still announced but has no
  // pixel data to decode.
  view->loadData(whole.left(whole.lastIndexOf("\x21\xF9\x04") + 8 + 10 + 1));
  EXPECT_EQ(shownColor(*view), QColor(Qt::green).rgb());
  // The step at 0.02 s would reach frame 2. Since that does not decode, the same step goes on to
  // frame 0 and lowers the count to 2, so no blank frame appears in between.
  RunLoop::main().runFor(0.03);
  EXPECT_EQ(view->index(), 0u);
  EXPECT_EQ(view->count(), 2u);
  EXPECT_EQ(shownColor(*view), QColor(Qt::red).rgb());
  // At 0.05 s after the load the step at 0.04 s has passed, and the shortened loop goes on with
  // green.
  RunLoop::main().runFor(0.02);
  EXPECT_EQ(shownColor(*view), QColor(Qt::green).rgb());
  view->removeFromSuperview();
}

// Covers the two ways a view stops playing: being taken out of its superview, and being destroyed.
// The timer is copied before each of them so that it can still be asked whether it is valid.
TEST(GifView, LeavingItsSuperviewStopsTheTimerFirst) {
  auto parent = std::make_shared<UIView>(CGRect(0, 0, 100, 100));
  auto view = std::make_shared<GifView>(CGRect(0, 0, 50, 50));
  parent->addSubview(view);
  view->loadData(GifFixture::make({Qt::red, Qt::green}, {10, 10}));
  auto timer = view->timer();
  view->removeFromSuperview();
  EXPECT_FALSE(timer->isValid());
  EXPECT_FALSE(view->superview());
  const quint64 index = view->index();
  RunLoop::main().runFor(1.0);
  EXPECT_EQ(view->index(), index);

  // Through a plain view pointer too.
  parent->addSubview(view);
  // The removal above ended the first timer, so a fresh load is needed to have a running one for
  // the call through the base class.
  view->loadData(GifFixture::make({Qt::red, Qt::green}, {10, 10}));
  timer = view->timer();
  // This passes only if the call on the UIView pointer reaches GifView's own handling; a removal
  // that was not virtual would leave the timer running.
  static_cast<UIView*>(view.get())->removeFromSuperview();
  EXPECT_FALSE(timer->isValid());

  // A playing view nobody holds any more goes away and takes its timer with it.
  auto dropped = std::make_shared<GifView>();
  dropped->loadData(GifFixture::make({Qt::red, Qt::green}, {10, 10}));
  std::weak_ptr<GifView> weak = dropped;
  timer = dropped->timer();
  // The view must expire right here, while its timer is still valid. A timer holding a strong
  // reference to the view would keep both alive.
  dropped.reset();
  EXPECT_TRUE(weak.expired());
  EXPECT_FALSE(timer->isValid());
}

// The timer steps in the run loop's default mode and not in its tracking mode, so a finger moving
// a scroll view freezes the animation although the GIF lies outside that scroll view.
TEST(GifView, PausesWhileTheUserDragsAScrollView) {
  ScreenDriver screen;
  auto root = std::make_shared<UIView>(CGRect(0, 0, 375, 667));
  auto scroll = std::make_shared<UIScrollView>(CGRect(0, 0, 375, 667));
  scroll->setContentSize(CGSize(375, 3000));
  root->addSubview(scroll);
  auto gif = std::make_shared<GifView>(CGRect(100, 100, 100, 100));
  root->addSubview(gif);
  screen.show(root);
  gif->loadData(GifFixture::make({Qt::red, Qt::green, Qt::blue, Qt::yellow}, {50, 50, 50, 50}));  // 0.1 s a frame

  auto touch = screen.touchDown(CGPoint(300, 500));
  // Seven moves bring the finger from 500 up to 300, with the run loop turning between them so
  // that the scroll view can recognise the drag and switch the mode.
  for (int y = 480; y >= 300; y -= 30) {
    RunLoop::main().runFor(0.01);
    screen.touchMove(touch, CGPoint(300, y));
  }
  ASSERT_EQ(RunLoop::main().currentMode(), RunLoopMode::Tracking);
  const quint64 held = gif->index();
  // One second would be ten steps at 0.1 s. With four frames that ends two frames further on (10
  // mod 4 = 2), so a timer that kept running could not land on the held index by chance.
  RunLoop::main().runFor(1.0);
  EXPECT_EQ(gif->index(), held);

  screen.touchUp(touch);
  // Scrolling may go on after the finger lifts, so wait, for at most 5 s, until the default mode
  // is back before expecting a step.
  RunLoop::main().runUntil([] { return RunLoop::main().currentMode() == RunLoopMode::Default; }, 5.0);
  // Long enough for a 0.1 s step and well short of the four that would bring the held index round
  // again.
  RunLoop::main().runFor(0.15);
  EXPECT_NE(gif->index(), held);
}

TEST(GifView, ShowsTheLoadingAnimationsFramesInTheirOrderLoopAfterLoop) {
  const QByteArray data = Bundle::mainBundle().dataForResource("loading", "gif").value_or(QByteArray());
  const auto all = AnimatedImageView::decodeFrames(data);
  // More than two frames are needed, since with two a reversed order would look the same. An
  // absent resource becomes an empty array and stops the test here too.
  ASSERT_GT(all.frames.size(), 2u);
  auto view = std::make_shared<GifView>(CGRect(0, 0, 160, 160));
  view->loadData(data);
  ASSERT_EQ(view->count(), all.frames.size());
  const double period = view->timer()->timeInterval();
  // Looked at between the timer's steps: two loops and a bit, frame 1 first (the timer fires at once), frame 0
  // after the last.
  RunLoop::main().runFor(period / 2);
  for (size_t step = 1; step <= 2 * all.frames.size() + 3; ++step) {
    SCOPED_TRACE(step);
    const size_t index = step % all.frames.size();
    ASSERT_EQ(view->index(), index);
    ASSERT_TRUE(view->layer().contents());
    // Compares whole images with separately requested decoded frames, so a frame that is shown in
    // the right place but drawn differently also fails.
    EXPECT_EQ(view->layer().contents()->qImage(), all.frames[index]->qImage());
    RunLoop::main().runFor(period);
  }
  view->removeFromSuperview();
}

// The inner view is 1 / 1.3 of the width and centred: at 375 points it is about 288.5 wide and
// starts at about 43.3. Its top is the given start top while its height stays the full height, so
// a negative start top moves the picture up.
TEST(VLDefineGifView, PlaysTheLoadingResourceFromStartTopAtAScreenWidthOverOnePointThree) {
  struct Case {
    CGSize screen;
    double startTop;
  };
  for (const Case& c : {Case{CGSize(375, 667), -100}, Case{CGSize(320, 568), -50}, Case{CGSize(414, 736), 0}}) {
    // Screen and view get the same size in each case, so the expected frame holds whichever of the
    // two the width is taken from.
    UIScreen::mainScreen().setSize(c.screen);
    const double w = c.screen.width(), h = c.screen.height();
    auto loading = std::make_shared<VLDefineGifView>(CGRect(0, 0, w, h), c.startTop, "loading");
    ASSERT_EQ(loading->subviews().size(), 1u);
    const auto gif = loading->showGifView();
    ASSERT_EQ(loading->subviews().front(), gif);
    EXPECT_EQ(loading->frame(), CGRect(0, 0, w, h));
    EXPECT_EQ(gif->frame(), CGRect(w * 0.5 - w / 1.3 * 0.5, c.startTop, w / 1.3, h));
    EXPECT_EQ(gif->contentMode(), UIViewContentMode::ScaleAspectFit);
    EXPECT_GT(gif->count(), 1u);
    ASSERT_TRUE(gif->timer());
    EXPECT_GE(gif->timer()->timeInterval(), 0.02);
    EXPECT_TRUE(gif->layer().contents());
  }
}

// The inner GifView exists even when no data was found, so callers can ask it for its count and
// timer without a null check.
TEST(VLDefineGifView, MissingResourceLeavesAnEmptyView) {
  auto loading = std::make_shared<VLDefineGifView>(CGRect(0, 0, 375, 667), -100, "no-such-animation");
  EXPECT_EQ(loading->showGifView()->count(), 0u);
  EXPECT_FALSE(loading->showGifView()->timer());
  // A name that would leave the resource folder finds nothing either.
  auto escaping = std::make_shared<VLDefineGifView>(CGRect(0, 0, 375, 667), -100, "../Resources/loading");
  EXPECT_EQ(escaping->showGifView()->count(), 0u);
}

// It is the outer view that leaves the page while the inner one stays its child, so the outer view
// has to pass the stop on.
TEST(VLDefineGifView, RemovingTheLoadingViewStopsItsAnimation) {
  auto page = std::make_shared<UIView>(CGRect(0, 0, 375, 667));
  auto loading = std::make_shared<VLDefineGifView>(page->bounds(), -100, "loading");
  page->addSubview(loading);
  const auto timer = loading->showGifView()->timer();
  ASSERT_TRUE(timer && timer->isValid());
  loading->removeFromSuperview();
  EXPECT_FALSE(timer->isValid());
  const quint64 index = loading->showGifView()->index();
  RunLoop::main().runFor(1.0);
  EXPECT_EQ(loading->showGifView()->index(), index);
}
