/*
 * Keeps requested sounds in one list for the whole process, which the queries copy or count and
 * clear() empties.
 */
#include "SystemSound.h"

#include "Foundation/RunLoop.h"

namespace {

// A function-local static is built on first use, so callers do not depend on static initialisation
// order.
QList<SystemSound::Played>& log() {
  static QList<SystemSound::Played> played;
  return played;
}

}  // namespace

void SystemSound::play(SystemSoundID soundId) { log().append({soundId, RunLoop::main().now()}); }

QList<SystemSound::Played> SystemSound::played() { return log(); }

QList<SystemSoundID> SystemSound::playedIds() {
  QList<SystemSoundID> ids;
  for (const Played& p : log()) ids.append(p.soundId);
  return ids;
}

int SystemSound::vibrationCount() {
  int count = 0;
  for (const Played& p : log()) count += p.soundId == kSystemSoundID_Vibrate ? 1 : 0;
  return count;
}

void SystemSound::clear() { log().clear(); }
