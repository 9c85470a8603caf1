#include "Foundation/RunLoop.h"
#include "Foundation/WorkHold.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <optional>

// Work kept while held runs at the release in the order it came; work it adds then, or work added while nothing is
// held, runs at once.
TEST(WorkHold, KeptWorkRunsAtTheReleaseInTheOrderItCame) {
  WorkHold hold;
  QStringList ran;
  hold.add([&] { ran << "unheld"; });
  hold.hold();
  hold.add([&] { ran << "first"; });
  hold.add([&] {
    ran << "second";
    hold.add([&] { ran << "added by the second"; });
  });
  hold.add([&] { ran << "third"; });
  EXPECT_EQ(ran, QStringList{"unheld"});
  hold.release();
  EXPECT_EQ(ran, (QStringList{"unheld", "first", "second", "added by the second", "third"}));
  hold.release();
  EXPECT_EQ(ran.size(), 5) << "once";

  hold.hold();
  hold.add([&] { ran << "dropped"; });
  hold.clear();
  hold.release();
  EXPECT_FALSE(ran.contains("dropped"));
  EXPECT_FALSE(hold.isHeld());
}

// A bound ends the hold by itself once it has lasted that long, counted from the hold that began it; a release
// before then leaves nothing for the bound to do.
TEST(WorkHold, ABoundEndsTheHoldFromItsStart) {
  constexpr double kBound = 1.0;
  struct Case {
    const char* name;
    WorkHold::Release release;
    std::optional<double> releasedAt;  // by its owner
    double ranAt;
  };
  const Case cases[] = {
      {"never released", WorkHold::Release::Now, std::nullopt, kBound},
      {"released before the bound", WorkHold::Release::Now, kBound / 4, kBound / 4},
      {"released on the next turn", WorkHold::Release::OnNextTurn, kBound / 4, kBound / 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WorkHold hold(c.release);
    const double start = RunLoop::main().now();
    int runs = 0;
    double ranAt = -1;
    hold.hold(kBound);
    Subscription owner;
    if (c.releasedAt) {
      owner = RunLoop::main().schedule(*c.releasedAt, TimerModes::Common, [&] {
        hold.release();
        EXPECT_EQ(runs, c.release == WorkHold::Release::Now ? 1 : 0) << "inside the release";
      });
    }
    RunLoop::main().runFor(kBound / 8);
    hold.hold(kBound);  // a hold already on keeps its bound
    hold.add([&] {
      ++runs;
      ranAt = RunLoop::main().now() - start;
    });
    RunLoop::main().runFor(kBound * 3);
    EXPECT_EQ(runs, 1);
    EXPECT_NEAR(ranAt, c.ranAt, 0.02);
    EXPECT_FALSE(hold.isHeld());
  }
}

// Work with a condition of its own is let go only once that holds; the rest waits on under the hold's bound, and
// the hold ends with the last of it.
TEST(WorkHold, ReleasingTheReadyLeavesTheRestUnderTheBound) {
  constexpr double kBound = 1.0;
  WorkHold hold;
  bool settled = false;
  QStringList ran;
  hold.hold(kBound);
  hold.add([&] { ran << "settling"; }, [&] { return settled; });
  hold.add([&] { ran << "any frame"; });
  hold.releaseReady();
  EXPECT_EQ(ran, QStringList{"any frame"});
  EXPECT_TRUE(hold.isHeld());
  settled = true;
  hold.releaseReady();
  EXPECT_EQ(ran, (QStringList{"any frame", "settling"}));
  EXPECT_FALSE(hold.isHeld());

  hold.hold(kBound);
  hold.add([&] { ran << "never settles"; }, [] { return false; });
  hold.releaseReady();
  RunLoop::main().runFor(kBound * 2);
  EXPECT_EQ(ran.last(), QStringLiteral("never settles")) << "the bound lets everything go";
}
