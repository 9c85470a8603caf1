#include "Foundation/RunLoop.h"
#include "UIKit/WindowNextFrame.h"

#include <QRasterWindow>
#include <gtest/gtest.h>

namespace {

// A window of the offscreen platform, which can be shown and made the active one.
class PaintingWindow : public QRasterWindow {
protected:
  void paintEvent(QPaintEvent*) override {}
};

}  // namespace

TEST(WindowNextFrame, WithoutAWindowOnADisplayWorkRunsOnTheNextTurn) {
  bool ran = false;
  WindowNextFrame::shared().after([&] { ran = true; });
  EXPECT_FALSE(ran) << "not inside the call that changed the screen";
  RunLoop::main().runFor(0.0);
  EXPECT_TRUE(ran);
}

// The work waits for a paint of the active window; a window that is not active, or never paints, holds it no
// longer than the bound.
TEST(WindowNextFrame, WorkWaitsForAPaintOfTheActiveWindowOrTheBound) {
  auto& frame = WindowNextFrame::shared();
  PaintingWindow window;
  window.resize(100, 100);
  frame.setWindow(&window);
  int runs = 0;
  const double start = RunLoop::main().now();
  double ranAt = -1;
  frame.after([&] {
    ++runs;
    ranAt = RunLoop::main().now() - start;
  });
  frame.painted();
  RunLoop::main().runFor(WindowNextFrame::kBoundSeconds / 2);
  EXPECT_EQ(runs, 0) << "a paint of a window that is not the active one";
  RunLoop::main().runFor(WindowNextFrame::kBoundSeconds);
  EXPECT_EQ(runs, 1);
  EXPECT_NEAR(ranAt, WindowNextFrame::kBoundSeconds, 0.02);

  window.show();
  window.requestActivate();
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return window.isActive() && window.isExposed(); }, 5.0));
  frame.after([&] { ++runs; });
  // The frame it asked for, painted now that the window is the active one.
  frame.painted();
  EXPECT_EQ(runs, 1) << "on the loop's next turn, once the frame is on the display";
  RunLoop::main().runFor(0.0);
  EXPECT_EQ(runs, 2);
  RunLoop::main().runFor(WindowNextFrame::kBoundSeconds * 2);
  EXPECT_EQ(runs, 2) << "once";
  frame.setWindow(nullptr);
}

// Work that waits for the screen to settle (a pushed screen sliding in) goes with the first frame painted once it
// has, or at the bound; work without a condition goes with the next frame as before.
TEST(WindowNextFrame, WorkWaitingForTheScreenToSettleGoesWithTheFirstSettledFrame) {
  auto& frame = WindowNextFrame::shared();
  PaintingWindow window;
  window.resize(100, 100);
  window.show();
  window.requestActivate();
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return window.isActive() && window.isExposed(); }, 5.0));
  frame.setWindow(&window);
  bool settled = false;
  int settledRuns = 0;
  int plainRuns = 0;
  frame.after([&] { ++settledRuns; }, [&] { return settled; });
  frame.after([&] { ++plainRuns; });
  frame.painted();
  RunLoop::main().runFor(0.0);
  EXPECT_EQ(plainRuns, 1);
  EXPECT_EQ(settledRuns, 0) << "a frame of the screen still moving";
  settled = true;
  frame.painted();
  RunLoop::main().runFor(0.0);
  EXPECT_EQ(settledRuns, 1);

  settled = false;
  frame.after([&] { ++settledRuns; }, [&] { return settled; });
  frame.painted();
  RunLoop::main().runFor(WindowNextFrame::kBoundSeconds * 1.5);
  EXPECT_EQ(settledRuns, 2) << "a screen that never settles holds the work no longer than the bound";
  frame.setWindow(nullptr);
}
