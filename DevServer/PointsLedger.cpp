/*
 * Counts the points users earn by tasks, within a top for the day and rules on repeated keys.
 * record() and ran() both fetch the account through accountOf(), which starts a new day when the
 * date has changed, and then add points through earn(), the one place where the totals grow. The
 * reading methods leave the accounts as they are. The mutex guards accounts and clock alike, and
 * the helpers that take no lock rely on their caller holding it.
 */
#include "PointsLedger.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

using Task = PointsLedger::Task;

struct Rule {
  qint64 points = 0;
  qint64 dayTop = 0;  // 0: none
  enum class Once { No, KeyADay, Key } once = Once::No;
  bool activity = false;  // the key is an activity, which the points are earned in
};

// The table is indexed by the task's number, so its rows must stay in the order of Task.
const Rule& ruleOf(Task task) {
  static const std::array<Rule, PointsLedger::kTaskCount> rules{{
      {1, 20, Rule::Once::KeyADay},                                    // Read
      {1, 10, Rule::Once::KeyADay},                                    // Collect
      {1, 20},                                                         // Comment
      {1, 20, Rule::Once::KeyADay},                                    // ShareArticle
      {1, 10},                                                         // Praise
      {50, 500},                                                       // InviteShare
      {100, 0, Rule::Once::Key},                                       // Profile
      {10, 0, Rule::Once::Key, true},                                  // Join
      {10, PointsLedger::kActivityDayTop, Rule::Once::KeyADay, true},  // CheckIn
      {10, PointsLedger::kActivityDayTop, Rule::Once::No, true},       // ActivityShare
      {1, 50, Rule::Once::No, true},                                   // Run, per kilometre
  }};
  return rules[size_t(task)];
}

constexpr qint64 kPointsPerLevel = 100;

double steadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

PointsLedger::Level PointsLedger::levelOf(qint64 points) {
  // Level n takes 100 * (n + 1) points, and what remains counts towards the next. With 450 points,
  // level 1 takes 200 and the other 250 stay below 300: level 2, 250 of 300. Negative points count
  // as 0.
  Level level{1, std::max<qint64>(points, 0), 2 * kPointsPerLevel};
  while (level.points >= level.top) {
    level.points -= level.top;
    ++level.level;
    level.top = kPointsPerLevel * (level.level + 1);
  }
  return level;
}

PointsLedger::PointsLedger() { setClock(steadySeconds); }

void PointsLedger::setClock(Clock clock) {
  std::lock_guard lock(mutex_);
  clock_ = std::move(clock);
  // The start must be read from the new clock, together with the date, because later dates are
  // reckoned from the difference.
  clockAtStart_ = clock_();
  dateAtStart_ = QDateTime::currentDateTime();
}

QDate PointsLedger::today() const {
  std::lock_guard lock(mutex_);
  return todayLocked();
}

QDate PointsLedger::todayLocked() const {
  // The date follows the given clock, not the system's date, and a clock that runs backwards never
  // leads to a day before the start.
  return dateAtStart_.addMSecs(qint64(std::max(0.0, clock_() - clockAtStart_) * 1000)).date();
}

PointsLedger::Account& PointsLedger::accountOf(qint64 userId) {
  // Creates the account on first use. A new day clears only the day's points and keys; the total,
  // the points by activity and the keys that count once for good remain.
  Account& account = accounts_[userId];
  const QDate today = todayLocked();
  if (account.day != today) {
    account.day = today;
    account.today.fill(0);
    for (auto& keys : account.counted) keys.clear();
  }
  return account;
}

qint64 PointsLedger::earn(Account& account, Task task, qint64 key, qint64 points) {
  const Rule& rule = ruleOf(task);
  const auto index = size_t(task);
  // The last points of a day may be cut: with 48 of 50 earned, 5 more give 2.
  if (rule.dayTop > 0) points = std::min(points, rule.dayTop - account.today[index]);
  if (points <= 0) return 0;
  account.today[index] += points;
  account.total += points;
  if (rule.activity) account.byActivity[key] += points;
  return points;
}

qint64 PointsLedger::record(qint64 userId, Task task, qint64 key) {
  // Runs are refused here because their points come from a distance, through ran().
  if (userId < 1 || task == Task::Run) return 0;
  const Rule& rule = ruleOf(task);
  std::lock_guard lock(mutex_);
  Account& account = accountOf(userId);
  // A task at its top for the day counts nothing more, so that no more is remembered of it.
  if (rule.dayTop > 0 && account.today[size_t(task)] >= rule.dayTop) return 0;
  if (rule.once == Rule::Once::Key) {
    // The task is part of the entry, so the same key still counts for another task.
    if (account.once.contains({int(task), key})) return 0;
    account.once.insert({int(task), key});
  } else if (rule.once == Rule::Once::KeyADay) {
    if (account.counted[size_t(task)].contains(key)) return 0;
    account.counted[size_t(task)].append(key);
  }
  return earn(account, task, key, rule.points);
}

qint64 PointsLedger::ran(qint64 userId, double kilometresToday) {
  // Written as a negation so that NaN is refused too.
  if (userId < 1 || !(kilometresToday >= 1)) return 0;
  std::lock_guard lock(mutex_);
  Account& account = accountOf(userId);
  // Far past the day's top, so that no distance overflows.
  const qint64 due = qint64(std::floor(std::min(kilometresToday, 1e6))) * ruleOf(Task::Run).points;
  // The distance is the whole day's, so only the difference is earned: 3.7 km give 3 points, and
  // 5.2 km later 2 more. A repeated or smaller distance gives none.
  return earn(account, Task::Run, kRunActivity, due - account.today[size_t(Task::Run)]);
}

PointsLedger::Standing PointsLedger::standing(qint64 userId) const {
  std::lock_guard lock(mutex_);
  Standing standing;
  const auto found = accounts_.constFind(userId);
  if (found == accounts_.cend()) return standing;
  standing.total = found->total;
  // An account last touched on an earlier day still holds that day's points, so the day is
  // answered as zero.
  if (found->day != todayLocked()) return standing;
  standing.today = found->today;
  for (qint64 points : standing.today) standing.todayTotal += points;
  return standing;
}

qint64 PointsLedger::activityPoints(qint64 userId, qint64 activityId) const {
  std::lock_guard lock(mutex_);
  const auto found = accounts_.constFind(userId);
  return found == accounts_.cend() ? 0 : found->byActivity.value(activityId);
}

// Sums up all activities, the runs under kRunActivity included.
qint64 PointsLedger::activityPoints(qint64 userId) const {
  std::lock_guard lock(mutex_);
  const auto found = accounts_.constFind(userId);
  qint64 points = 0;
  if (found != accounts_.cend())
    for (qint64 earned : found->byActivity) points += earned;
  return points;
}
