/*
 * Forwards each metric question to its callback with the raw reference, keeping no result, so
 * every call asks afresh.
 */
#include "CTRunDelegate.h"

std::shared_ptr<const CTRunDelegate> CTRunDelegate::create(CTRunDelegateCallbacks callbacks,
                                                           std::shared_ptr<void> reference) {
  return std::make_shared<const CTRunDelegate>(std::move(callbacks), std::move(reference));
}

CTRunDelegate::CTRunDelegate(CTRunDelegateCallbacks callbacks, std::shared_ptr<void> reference)
    : callbacks_(std::move(callbacks)), reference_(std::move(reference)) {}

CTRunDelegate::~CTRunDelegate() {
  // The destructor body runs before the members are destroyed, so the reference is still held
  // here.
  if (callbacks_.dealloc) callbacks_.dealloc(reference_.get());
}

double CTRunDelegate::ask(const std::function<double(void*)>& callback, void* reference) {
  // Calling an empty std::function would throw, hence the test.
  return callback ? callback(reference) : 0.0;
}

double CTRunDelegate::ascent() const { return ask(callbacks_.getAscent, reference_.get()); }
double CTRunDelegate::descent() const { return ask(callbacks_.getDescent, reference_.get()); }
double CTRunDelegate::width() const { return ask(callbacks_.getWidth, reference_.get()); }
