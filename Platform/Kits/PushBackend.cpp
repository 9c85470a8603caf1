/*
 * Keeps the scripted alias error and answer delay in one process-wide state, made on first use,
 * which the setters write and the getters copy out.
 */
#include "Kits/PushBackend.h"

namespace {

struct PushBackendState {
  NSError aliasError;
  double delay = 0.0;
};

PushBackendState& state() {
  static PushBackendState s;
  return s;
}

}  // namespace

void PushBackend::setAliasError(const NSError& error) { state().aliasError = error; }

NSError PushBackend::aliasError() { return state().aliasError; }

void PushBackend::setResponseDelay(double seconds) { state().delay = seconds < 0 ? 0 : seconds; }

double PushBackend::responseDelay() { return state().delay; }

void PushBackend::reset(TestResetKey) { state() = PushBackendState{}; }
