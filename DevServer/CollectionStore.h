#pragma once
// Each user's collected articles on the content server, one set for every route that reads or changes them: the
// article page's collect ("/user/doCollect"), the "收藏" lists and their deletes, and the login reply's
// "userCollect". Newest first; the sample users start with the sample collections (pages 112 down to 101), an
// account registered while the server runs with none. A page collected while the server runs keeps the moment it
// was collected. Each page a user collects while the server runs counts in that user's budget until it is taken
// out again; the samples cost nothing. Kept in memory; safe from any thread.

#include "UserStoreBudget.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>

class CollectionStore {
public:
  explicit CollectionStore(std::shared_ptr<UserStoreBudget> budget);
  ~CollectionStore();
  CollectionStore(const CollectionStore&) = delete;
  CollectionStore& operator=(const CollectionStore&) = delete;

  static QList<qint64> samplePages();

  QList<qint64> pages(qint64 userId) const;
  bool contains(qint64 userId, qint64 pageId) const;
  // When the user collected the page; none for a sample collection.
  std::optional<QDateTime> collectedAt(qint64 userId, qint64 pageId) const;
  // Collects the page (as the newest, when it was not collected) or takes it out; false, changing nothing, when the
  // user's budget has no room for one more.
  bool setCollected(qint64 userId, qint64 pageId, bool collected);
  // A new account's list: empty.
  void startEmpty(qint64 userId);
  // True when every page was collected by the user; those are then gone. Nothing changes otherwise.
  bool remove(qint64 userId, const QList<qint64>& pageIds);

private:
  // The user's list, made from the samples at the first change.
  QList<qint64>& shelf(qint64 userId);
  // Takes the page off the user's list, giving back what it cost.
  void takeOut(qint64 userId, qint64 pageId);
  // Gives back what the user's pages collected while the server runs cost, and forgets them.
  void giveBackAll(qint64 userId);

  // A page collected while the server runs: when, and what it counts in its user's budget.
  struct Collected {
    QDateTime at;
    UserStoreBudget::Charge charge;
  };

  const std::shared_ptr<UserStoreBudget> budget_;

  mutable std::mutex mutex_;
  QHash<qint64, QList<qint64>> shelves_;
  // user -> its pages collected while the server runs; a map each: a hash's table alone is a kilobyte or more
  std::unordered_map<qint64, std::map<qint64, Collected>> collected_;
};
