#pragma once
// Work held until something happens, or until a bound passes, whichever comes first; then it runs in the order it
// came. What the something is belongs to the owner, which calls release(); the hold only keeps the work, its order
// and its bound. Main thread only.
//
//   WorkHold reads_;                  // a member of what decides
//   reads_.hold();                    // from here on add() keeps work
//   reads_.add([] { ... });           // runs at once while nothing is held
//   reads_.release();                 // what was kept runs now, in the order it came
//
// A hold whose work must wait for a frame to reach the display releases it on the loop's next turn
// (Release::OnNextTurn) instead of inside the call that ended the hold. Work may name a condition of its own
// (`ready`): releaseReady() lets go only the work whose condition holds.

#include "Subscription.h"

#include <QList>
#include <functional>

class WorkHold {
public:
  enum class Release { Now, OnNextTurn };

  explicit WorkHold(Release release = Release::Now) : release_(release) {}
  WorkHold(const WorkHold&) = delete;
  WorkHold& operator=(const WorkHold&) = delete;

  // Holds the work added from now on. With a bound (seconds of loop time), the hold ends by itself once it has
  // lasted that long; a hold already on keeps the bound it had.
  void hold(double boundSeconds = 0);
  bool isHeld() const { return held_; }
  // Runs `work` now where nothing is held; keeps it otherwise.
  void add(std::function<void()> work, std::function<bool()> ready = {});
  // Ends the hold: the kept work runs in the order it came (work it adds runs at once). Nothing while none is on.
  void release();
  // Lets go the kept work whose condition holds (or that has none), in the order it came; the rest stays held under
  // the same bound, and the hold ends once nothing is kept.
  void releaseReady();
  // Ends the hold and drops the kept work unrun (a new process in tests).
  void clear();

private:
  struct Kept {
    std::function<void()> work;
    std::function<bool()> ready;
  };
  void run(QList<Kept> work);

  Release release_;
  bool held_ = false;
  QList<Kept> kept_;
  Subscription bound_;
};
