#include "DebugCheck.h"

#include "Dispatch.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

#ifdef NDEBUG
std::atomic<bool> fatalChecks{false};
#else
std::atomic<bool> fatalChecks{true};
#endif

}  // namespace

namespace DebugCheck {

bool isFatal() { return fatalChecks.load(); }

void setFatal(bool fatal) { fatalChecks.store(fatal); }

void failed(const char* file, int line, const char* condition) {
  // Plain stdio: the message must get out even when the failure is inside Qt's own logging or event handling.
  std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, condition);
  std::fflush(stderr);
  if (isFatal()) std::abort();
}

bool isMainThread() { return Dispatch::isMainThread(); }

}  // namespace DebugCheck
