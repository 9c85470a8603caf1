#pragma once
// Told which group tab was tapped (its tag, 1 subject .. 4 interest). Optional: a delegate that does not take it
// leaves the tap without effect.

#include <QtGlobal>

class VLSubscriptionTypeOneDelegate {
public:
  virtual ~VLSubscriptionTypeOneDelegate() = default;
  virtual void changeOffset(qint64 tag) {}
};
