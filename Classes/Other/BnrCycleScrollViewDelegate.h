#pragma once
// What the banner carousel tells its owner: a tap on a banner.

#include <QtGlobal>

class BnrCycleScrollView;

class BnrCycleScrollViewDelegate {
public:
  virtual ~BnrCycleScrollViewDelegate() = default;
  // `didSelectItemAtIndex` is the banner's place in the carousel's list, 0 ... count - 1.
  virtual void cycleScrollView(BnrCycleScrollView& cycleScrollView, qint64 didSelectItemAtIndex) {}
};
