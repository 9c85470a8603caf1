/*
 * Holds the server's handler on a semaphore until release() opens it; handler and object share the
 * gate, so neither outlives it.
 */
#include "HeldAnswer.h"

HeldAnswer::HeldAnswer(DevServer& server, const QString& method, const QString& path, const DevServerReply& reply) {
  server.setOverrideHandler(method, path, [gate = gate_, reply](const DevServerRequest&) {
    ++gate->arrived;
    // The permit goes straight back, so later requests pass at once.
    if (gate->open.tryAcquire(1, kLongestHold * 1000)) gate->open.release();
    return reply;
  });
}

void HeldAnswer::release() {
  if (!gate_->released.exchange(true)) gate_->open.release();
}
