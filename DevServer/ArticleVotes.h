#pragma once
// The readers' votes on the articles: each user calls an article good ("好文") or weak ("水文") once, and every
// reader sees the counts of both. A user's votes are at most kVotesPerUser, the oldest going first (that article
// may then be voted on again), and all users' at most kVotesHeld: past them the user holding the most gives up
// their oldest. Safe from any thread.

#include <QHash>
#include <QList>
#include <mutex>

class ArticleVotes {
public:
  static constexpr int kVotesPerUser = 10000;
  static constexpr int kVotesHeld = 1000000;
  // The reader's vote as the other-info reply gives it.
  static constexpr int kNoVote = -1;
  static constexpr int kWeak = 0;
  static constexpr int kGood = 1;

  // The bounds: a user's votes and everybody's.
  explicit ArticleVotes(int perUser = kVotesPerUser, int held = kVotesHeld);

  struct Counts {
    qint64 good = 0;
    qint64 weak = 0;
  };

  // False for the logged-out user (an id below 1), a choice other than kGood and kWeak, or a second vote of the
  // user on the article.
  bool vote(qint64 userId, qint64 pageId, int choice);
  int choice(qint64 userId, qint64 pageId) const;
  Counts counts(qint64 pageId) const;

private:
  struct Ballots {
    QHash<qint64, int> choices;
    QList<qint64> order;  // page ids, oldest first
  };
  void count(qint64 pageId, int choice, qint64 change);
  void dropOldest(Ballots& ballots);
  // The user holding the most votes.
  Ballots& fullest();

  mutable std::mutex mutex_;
  QHash<qint64, Ballots> byUser_;
  QHash<qint64, Counts> byPage_;
  qint64 held_ = 0;
  int perUser_;
  int heldTop_;
};
