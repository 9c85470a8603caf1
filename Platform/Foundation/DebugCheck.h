#pragma once
// Preconditions that speak. VL_DCHECK(condition) states a contract of the platform layer; a broken one prints
// where and what ("file:line: check failed: condition") and, while checks are fatal, aborts. Checks are fatal in
// debug builds and in the test binaries (their main turns them on); in a release program a broken check is
// logged and the call goes on as it always did, so that a shipped program is never ended by a check.
// Conditions are evaluated in every build: keep them cheap and free of side effects.
//
// VL_DCHECK_MAIN_THREAD() states that the caller runs on the main thread, the thread of the application object
// (any thread counts as main before that object exists).

namespace DebugCheck {

bool isFatal();
void setFatal(bool fatal);
// Reports a broken check: aborts while checks are fatal, logs otherwise.
void failed(const char* file, int line, const char* condition);
bool isMainThread();

}  // namespace DebugCheck

#define VL_DCHECK(condition)                                \
  do {                                                      \
    if (!(condition)) [[unlikely]]                          \
      ::DebugCheck::failed(__FILE__, __LINE__, #condition); \
  } while (false)

#define VL_DCHECK_MAIN_THREAD()                                              \
  do {                                                                       \
    if (!::DebugCheck::isMainThread()) [[unlikely]]                          \
      ::DebugCheck::failed(__FILE__, __LINE__, "called on the main thread"); \
  } while (false)
