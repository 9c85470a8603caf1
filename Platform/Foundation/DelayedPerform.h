#pragma once
// Delayed calls on behalf of an object, cancellable as a group: the phone's perform-after-delay and its
// cancel-previous-perform-requests. They run in the default mode, so they wait while the user drags.

#include "RunLoop.h"

#include <QString>

namespace DelayedPerform {

// Runs `task` after `delay` seconds; `target` and `selector` name the request for cancellation.
void performAfterDelay(const void* target, const QString& selector, double delay, RunLoop::Task task);
// Cancels the target's pending requests for `selector`, or all of them when `selector` is empty.
void cancelPreviousPerformRequests(const void* target, const QString& selector = QString());
int pendingCount(const void* target);

}  // namespace DelayedPerform
