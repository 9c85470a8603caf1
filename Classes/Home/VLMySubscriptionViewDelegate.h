#pragma once
// What a my-subscriptions grid item tells its page: a long press on it (every state of the press, with the
// recognizer, so that the page can enter edit mode and drag the item) and a tap on its delete badge.

#include "UIKit/NSIndexPath.h"

class UIGestureRecognizer;

class VLMySubscriptionViewDelegate {
public:
  virtual ~VLMySubscriptionViewDelegate() = default;

  virtual void mySubscriptionViewLongPressActionWithIndexPath(const NSIndexPath& indexPath,
                                                              UIGestureRecognizer& withLongPressGestureRecognizer) = 0;
  virtual void mySubscriptionCellDelete(const NSIndexPath& indexPath) = 0;
};
