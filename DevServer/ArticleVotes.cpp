/*
 * Records one vote per user and article and keeps running totals per article, so reading counts
 * needs no scan of the users. The public methods take the mutex; the private helpers rely on it
 * being held already.
 */
#include "ArticleVotes.h"

ArticleVotes::ArticleVotes(int perUser, int held) : perUser_(perUser), heldTop_(held) {}

bool ArticleVotes::vote(qint64 userId, qint64 pageId, int choice) {
  if (userId <= 0 || (choice != kGood && choice != kWeak)) return false;
  std::lock_guard lock(mutex_);
  const auto own = byUser_.constFind(userId);
  if (own != byUser_.cend() && own->choices.contains(pageId)) return false;
  // A user at the personal bound makes room from their own votes: with a bound of 2 and votes on 5
  // and 6, a vote on 7 drops 5. That frees a place in the total too, hence the else.
  if (own != byUser_.cend() && own->order.size() >= perUser_) dropOldest(byUser_[userId]);
  else if (held_ >= heldTop_) dropOldest(fullest());
  Ballots& ballots = byUser_[userId];
  ballots.choices.insert(pageId, choice);
  ballots.order.append(pageId);
  count(pageId, choice, 1);
  ++held_;
  return true;
}

void ArticleVotes::dropOldest(Ballots& ballots) {
  const qint64 oldest = ballots.order.takeFirst();
  count(oldest, ballots.choices.take(oldest), -1);
  --held_;
}

ArticleVotes::Ballots& ArticleVotes::fullest() {
  auto most = byUser_.begin();
  for (auto it = byUser_.begin(); it != byUser_.end(); ++it)
    if (it->order.size() > most->order.size()) most = it;
  return *most;
}

int ArticleVotes::choice(qint64 userId, qint64 pageId) const {
  std::lock_guard lock(mutex_);
  const auto ballots = byUser_.constFind(userId);
  return ballots == byUser_.cend() ? kNoVote : ballots->choices.value(pageId, kNoVote);
}

ArticleVotes::Counts ArticleVotes::counts(qint64 pageId) const {
  std::lock_guard lock(mutex_);
  return byPage_.value(pageId);
}

void ArticleVotes::count(qint64 pageId, int choice, qint64 change) {
  Counts& counts = byPage_[pageId];
  (choice == kGood ? counts.good : counts.weak) += change;
  // Keeps only pages with a held vote. This comes last, since removal invalidates the reference.
  if (counts.good == 0 && counts.weak == 0) byPage_.remove(pageId);
}
