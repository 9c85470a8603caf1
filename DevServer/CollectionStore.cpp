/*
 * Splits a user's collected articles over two maps guarded by mutex_: shelves_ holds the ordered
 * list that is shown, collected_ the moment and budget charge of pages added at run time. Reading
 * a user without a shelf answers the samples and stores nothing; the first change turns them into
 * a real shelf. The private helpers take no lock, so the public methods lock before they call
 * them.
 */
#include "CollectionStore.h"

#include "AccountStore.h"
#include "UserStoreBudget.h"

#include <utility>

CollectionStore::CollectionStore(std::shared_ptr<UserStoreBudget> budget) : budget_(std::move(budget)) {}

// giveBackAll erases the user's entry, which is what ends this loop. The budget is shared and may
// outlive the store, so the charges have to go back.
CollectionStore::~CollectionStore() {
  while (!collected_.empty()) giveBackAll(collected_.begin()->first);
}

QList<qint64> CollectionStore::samplePages() {
  QList<qint64> pages;
  for (qint64 page = 112; page >= 101; --page) pages.append(page);
  return pages;
}

QList<qint64> CollectionStore::pages(qint64 userId) const {
  std::lock_guard lock(mutex_);
  const auto found = shelves_.constFind(userId);
  return found == shelves_.cend() ? samplePages() : *found;
}

// Locks through pages(), so it must not be called with mutex_ held: the mutex is not recursive.
bool CollectionStore::contains(qint64 userId, qint64 pageId) const { return pages(userId).contains(pageId); }

std::optional<QDateTime> CollectionStore::collectedAt(qint64 userId, qint64 pageId) const {
  std::lock_guard lock(mutex_);
  const auto shelf = collected_.find(userId);
  if (shelf == collected_.end()) return std::nullopt;
  const auto collected = shelf->second.find(pageId);
  if (collected == shelf->second.end()) return std::nullopt;
  return collected->second.at;
}

bool CollectionStore::setCollected(qint64 userId, qint64 pageId, bool collected) {
  std::lock_guard lock(mutex_);
  QList<qint64>& pages = shelf(userId);
  if (!collected) {
    takeOut(userId, pageId);
  } else if (!pages.contains(pageId)) {
    // Charged before the list changes, so a refusal leaves the page uncollected.
    auto charged = budget_->charge(AccountStore::budgetKey(userId), UserStoreBudget::kRelationBytes);
    if (!charged) return false;
    pages.prepend(pageId);
    collected_[userId].emplace(pageId, Collected{QDateTime::currentDateTime(), std::move(*charged)});
  }
  return true;
}

void CollectionStore::startEmpty(qint64 userId) {
  std::lock_guard lock(mutex_);
  // An empty shelf differs from none, which would read as the samples.
  shelves_.insert(userId, {});
  giveBackAll(userId);
}

void CollectionStore::giveBackAll(qint64 userId) {
  const auto shelf = collected_.find(userId);
  if (shelf == collected_.end()) return;
  for (auto& [page, collected] : shelf->second) budget_->giveBack(collected.charge);
  collected_.erase(shelf);
}

bool CollectionStore::remove(qint64 userId, const QList<qint64>& pageIds) {
  std::lock_guard lock(mutex_);
  QList<qint64>& pages = shelf(userId);
  // All ids are checked before one is taken out, which makes the removal all or nothing. A
  // repeated id does no harm: its second takeOut finds nothing.
  for (qint64 id : pageIds) {
    if (!pages.contains(id)) return false;
  }
  for (qint64 id : pageIds) takeOut(userId, id);
  return !pageIds.isEmpty();
}

void CollectionStore::takeOut(qint64 userId, qint64 pageId) {
  shelf(userId).removeAll(pageId);
  // Only what was collected while the server runs has a moment, and a cost.
  const auto shelf = collected_.find(userId);
  if (shelf == collected_.end()) return;
  const auto collected = shelf->second.find(pageId);
  if (collected == shelf->second.end()) return;
  budget_->giveBack(collected->second.charge);
  shelf->second.erase(collected);
}

QList<qint64>& CollectionStore::shelf(qint64 userId) {
  if (!shelves_.contains(userId)) shelves_.insert(userId, samplePages());
  return shelves_[userId];
}
