#pragma once
// What each user keeps in the content server's stores, counted against one budget of its own: every store charges
// the user whose doing a kept thing is (a comment, a post and its pictures, a portrait, a friend request, a message
// held for someone offline, a like or a follow) before it keeps it, and credits it when the thing is deleted,
// delivered or dropped. A store refuses what the user's budget refuses; one user's things never take another's room.
//
// Room is reserved, so the total is bounded by the users who may hold it: every user may keep `ownBytes` (its own
// room, which nobody can take: the 100,000 accounts and the 100,000 platform users together hold at most their
// count times it), and past that up to `seatBytes` while it holds one of `seats` seats. A seat is taken by the
// user's first charge past its own room and given back once it holds no more than its own room again; while every
// seat is held, a user without one keeps to its own room. Costs are the memory a kept thing takes, estimated by
// `recordCost` (its object and its entries in the store's lists, and its texts) and `kRelationBytes`, and the
// bytes of its pictures. Safe from any thread.

#include <QHash>
#include <QString>
#include <QStringView>
#include <initializer_list>
#include <limits>
#include <mutex>

class UserStoreBudget {
public:
  struct Limits {
    qint64 ownBytes = 0;
    qint64 seatBytes = 0;
    int seats = 0;
  };
  // 4 KiB of own room: a few comments, requests and held messages, dozens of likes and follows, for every user the
  // server can have (200,000 users: 800 MB). A seat: a post of nine 2 MiB pictures, two portraits and 4 MiB of
  // everything else; 32 of them, 768 MiB.
  static constexpr Limits kDefaultLimits{4 * 1024, 24 * 1024 * 1024, 32};
  // For what the server fills itself (its samples).
  static constexpr Limits kUnbounded{std::numeric_limits<qint64>::max() / 2, std::numeric_limits<qint64>::max() / 2,
                                     std::numeric_limits<int>::max()};
  // What a record costs besides its texts, and what a relation (a like, a follow, a report) costs.
  static constexpr qint64 kRecordBytes = 512;
  static constexpr qint64 kRelationBytes = 64;
  static qint64 textCost(QStringView text) { return 2 * qint64(text.size()); }
  static qint64 recordCost(std::initializer_list<QStringView> texts);

  explicit UserStoreBudget(Limits limits = kDefaultLimits) : limits_(limits) {}
  UserStoreBudget(const UserStoreBudget&) = delete;
  UserStoreBudget& operator=(const UserStoreBudget&) = delete;

  // Tests set small limits to reach them; what users hold stays.
  void setLimits(Limits limits);
  Limits limits() const;

  // Counts `bytes` more for the user; false, counting nothing, when its budget has no room for them.
  bool charge(const QString& user, qint64 bytes);
  // Whether a charge of `bytes` would be taken now.
  bool hasRoom(const QString& user, qint64 bytes) const;
  // The user's thing went: `bytes` fewer (never below nothing).
  void credit(const QString& user, qint64 bytes);
  // A kept thing of `before` bytes became one of `after`: charged or credited the difference.
  bool recharge(const QString& user, qint64 before, qint64 after);

  qint64 held(const QString& user) const;
  int seatsTaken() const;

private:
  bool fitsLocked(const QString& user, qint64 bytes) const;

  mutable std::mutex mutex_;
  Limits limits_;
  QHash<QString, qint64> held_;
  int seatsTaken_ = 0;
};
