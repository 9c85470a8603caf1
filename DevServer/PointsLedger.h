#pragma once
// Each user's points ("步") on the content server, as the daily points page shows them: what each task earns, the
// day's share of it, the level they make, and the part earned in each activity (the check-in pages' "累计积分").
//
// Tasks and rewards, as the page's rows give them:
//   reading, collecting, sharing an article: 1 each for an article not yet counted that day, at most 20, 10, 20
//   a day; commenting: 1 each, at most 20 a day; voting an article good ("文章点赞"): 1 each, at most 10 a day;
//   sharing the app: 50 each, at most 500 a day; completing the profile: 100, once;
//   joining an activity: 10, once an activity; checking in: 10 for each activity's first check-in of the day,
//   sharing a check-in card: 10 each, each of the two at most kActivityDayTop a day; the public-welfare run:
//   1 for each whole kilometre of the day's run, at most 50 a day.
// A new account has none and starts at level 1; level n is full at 100 × (n + 1) points, and the next starts from
// nothing.
// The day is the server's: the calendar date when the clock was given, moved on as that clock runs. What a user's
// day holds is bounded by the day's tops. Safe from any thread.

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <array>
#include <functional>
#include <mutex>

class PointsLedger {
public:
  enum class Task { Read, Collect, Comment, ShareArticle, Praise, InviteShare, Profile, Join, CheckIn, ActivityShare, Run };
  static constexpr int kTaskCount = int(Task::Run) + 1;
  static constexpr qint64 kActivityDayTop = 30;
  // The public-welfare run, whose kilometres earn points.
  static constexpr qint64 kRunActivity = 11;

  struct Level {
    qint64 level = 1;
    qint64 points = 0;  // gathered within the level
    qint64 top = 0;     // that fill it
  };
  static Level levelOf(qint64 points);

  // Seconds on a clock that never goes back.
  using Clock = std::function<double()>;
  PointsLedger();
  void setClock(Clock clock);
  QDate today() const;

  // Counts a task done by the user. `key` names what was done: the article (reading, collecting, sharing) or the
  // activity (joining, checking in, sharing a card), so that it counts once a day or, for a join, once. Users
  // below 1 earn nothing. The points earned.
  qint64 record(qint64 userId, Task task, qint64 key = 0);
  // The public-welfare run's kilometres of the day so far.
  qint64 ran(qint64 userId, double kilometresToday);

  struct Standing {
    qint64 total = 0;
    qint64 todayTotal = 0;
    std::array<qint64, kTaskCount> today{};
  };
  Standing standing(qint64 userId) const;
  // Points earned in one activity (joining, its check-ins, its card's shares, its kilometres), and in all.
  qint64 activityPoints(qint64 userId, qint64 activityId) const;
  qint64 activityPoints(qint64 userId) const;

private:
  struct Account {
    qint64 total = 0;
    QHash<qint64, qint64> byActivity;
    QSet<std::pair<int, qint64>> once;  // (task, key) counted for good: joins and the profile
    QDate day;
    std::array<qint64, kTaskCount> today{};
    std::array<QList<qint64>, kTaskCount> counted;  // at most a day's top each
  };
  QDate todayLocked() const;
  // The user's account, its day moved on to today.
  Account& accountOf(qint64 userId);
  qint64 earn(Account& account, Task task, qint64 key, qint64 points);

  mutable std::mutex mutex_;
  Clock clock_;
  double clockAtStart_ = 0;
  QDateTime dateAtStart_;
  QHash<qint64, Account> accounts_;
};
