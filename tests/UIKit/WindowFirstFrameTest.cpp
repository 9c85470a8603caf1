#include "Foundation/RunLoop.h"
#include "UIKit/WindowFirstFrame.h"

#include <gtest/gtest.h>
#include <optional>

// A shown window that paints late or never (minimised, on another workspace): the work after the first frame
// goes ahead at its paint or at the bound, whichever comes first, and only once.
TEST(WindowFirstFrame, WorkWaitsForThePaintOrTheBoundWhicheverComesFirst) {
  constexpr double kBound = WindowFirstFrame::kBoundSeconds;
  struct Case {
    const char* name;
    std::optional<double> paintAfter;
    double released;
  };
  const Case cases[] = {
      {"painted at once", 0.05, 0.05},
      {"never painted", std::nullopt, kBound},
      {"painted after the bound", kBound * 3, kBound},
  };
  auto& frame = WindowFirstFrame::shared();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const double start = RunLoop::main().now();
    frame.awaitPaint();
    int runs = 0;
    std::optional<double> ranAt;
    frame.after([&] {
      ++runs;
      ranAt = RunLoop::main().now() - start;
    });
    Subscription paint;
    if (c.paintAfter) paint = RunLoop::main().schedule(*c.paintAfter, TimerModes::Common, [&] { frame.painted(); });
    RunLoop::main().runFor(kBound * 4);
    EXPECT_EQ(runs, 1);
    ASSERT_TRUE(ranAt);
    EXPECT_NEAR(*ranAt, c.released, 0.02);
    EXPECT_FALSE(frame.awaited());
  }
}

TEST(WindowFirstFrame, WithoutAWindowOnADisplayWorkRunsOnTheNextTurn) {
  bool ran = false;
  WindowFirstFrame::shared().after([&] { ran = true; });
  EXPECT_FALSE(ran) << "not inside the launch's own call";
  RunLoop::main().runFor(0.0);
  EXPECT_TRUE(ran);
}
