/*
 * Keeps one map of step counts under a single settings key, with an entry per user and activity.
 * Both changing methods read the whole map, alter one entry and write it back, which leaves the
 * other entries as they were.
 */
#include "VLUnsentRunSteps.h"

#include "Foundation/UserDefaults.h"

#include <QString>
#include <QVariantMap>
#include <limits>

namespace {

const QString kUnsentRunStepsKey = QStringLiteral("unsentRunSteps");

// User 7 and activity 42 give "7/42"; the slash keeps 1 and 23 apart from 12 and 3.
QString entryKey(qint64 userId, qint64 activityId) { return QStringLiteral("%1/%2").arg(userId).arg(activityId); }

void store(const QVariantMap& entries) {
  auto& defaults = UserDefaults::standardUserDefaults();
  defaults.setObject(entries, kUnsentRunStepsKey);
  defaults.synchronize();
}

}  // namespace

qint64 VLUnsentRunSteps::count(qint64 userId, qint64 activityId) {
  const QVariantMap entries = UserDefaults::standardUserDefaults().dictionaryForKey(kUnsentRunStepsKey);
  // A missing entry reads as 0, and a negative stored value is raised to 0.
  return qMax<qint64>(0, entries.value(entryKey(userId, activityId)).toLongLong());
}

void VLUnsentRunSteps::keep(qint64 userId, qint64 activityId, qint64 steps) {
  if (steps <= 0) return;
  QVariantMap entries = UserDefaults::standardUserDefaults().dictionaryForKey(kUnsentRunStepsKey);
  const qint64 kept = count(userId, activityId);
  // Steps are counted one by one: a total that would overflow is no count at all.
  entries.insert(entryKey(userId, activityId), kept > std::numeric_limits<qint64>::max() - steps ? kept : kept + steps);
  store(entries);
}

qint64 VLUnsentRunSteps::take(qint64 userId, qint64 activityId) {
  const qint64 kept = count(userId, activityId);
  if (kept == 0) return 0;
  QVariantMap entries = UserDefaults::standardUserDefaults().dictionaryForKey(kUnsentRunStepsKey);
  entries.remove(entryKey(userId, activityId));
  // The entry is gone before the caller has the steps, so a caller whose sending fails must hand
  // them back through keep.
  store(entries);
  return kept;
}
