#pragma once
// What each user keeps in the content server's stores, counted against one budget of its own: every store charges
// the user whose doing a kept thing is (a comment, a post and its pictures, a portrait, a friend request, a message
// held for someone offline, a like or a follow) before it keeps it, and gives the charge back when the thing is
// deleted, delivered or dropped. A store refuses what the user's budget refuses; one user's things never take
// another's room.
//
// A charge is an entry of the budget's own ledger (who pays and how much), made as it admits a thing; the store
// keeps the entry's ticket (`Charge`) with the thing and hands it back when the thing goes, so a delete gives back
// exactly what was taken and from whom; a thing that changes (a rename, a new portrait) has its entry changed to
// its new size. A ticket is the only one of its entry: it moves (leaving an empty ticket behind) but is never
// copied, so stores hold tickets in standard containers, or apart from the records they copy, by the record's id.
// A ticket dropped while it still names an entry would keep that room taken for good: dropping one, or moving
// another onto it, breaks the contract there and then (VL_DCHECK), as does giving back a ticket whose entry was
// closed or is another budget's. So every store gives back what it holds before it goes. What the server keeps of
// its own (its samples) carries an empty ticket, which gives back nothing. Giving back more than a user holds is a
// broken contract too, never clamped away silently.
//
// Room is reserved, so the total is bounded by the users who may hold it: every user may keep `ownBytes` (its own
// room, which nobody can take: the 100,000 accounts and the 100,000 platform users together hold at most their
// count times it), and past that up to `seatBytes` while it holds one of `seats` seats. A seat is taken by the
// user's first charge past its own room and given back once it holds no more than its own room again; while every
// seat is held, a user without one keeps to its own room. Costs are the memory a kept thing takes, estimated by
// `recordCost` (its object and its entries in the store's lists, and its texts) and `kRelationBytes`, and the
// bytes of its pictures. Safe from any thread.

#include "Foundation/DebugCheck.h"

#include <QHash>
#include <QString>
#include <QStringView>
#include <deque>
#include <initializer_list>
#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

class UserStoreBudget {
public:
  struct Limits {
    qint64 ownBytes = 0;
    qint64 seatBytes = 0;
    int seats = 0;
  };
  // The ticket of what one kept thing was charged and to whom; an empty one (the default) was charged nothing.
  class Charge {
  public:
    Charge() = default;
    Charge(Charge&& other) noexcept : slot_(other.slot_), serial_(std::exchange(other.serial_, 0)) {}
    Charge& operator=(Charge&& other) noexcept {
      if (this == &other) return *this;
      VL_DCHECK(isFree());
      slot_ = other.slot_;
      serial_ = std::exchange(other.serial_, 0);
      return *this;
    }
    ~Charge() { VL_DCHECK(isFree()); }
    // Charged to nobody: a thing the server keeps of its own, or a ticket given back or moved away.
    bool isFree() const { return serial_ == 0; }

  private:
    friend class UserStoreBudget;
    Charge(quint32 slot, quint64 serial) : slot_(slot), serial_(serial) {}
    quint32 slot_ = 0;
    quint64 serial_ = 0;  // unique in the process: 0 for none
  };

  // The charges of things of one kind that several users keep (a post's likes, a user's fans), by who keeps each.
  // A map, not a hash: most hold a few, and a hash's table alone takes a kilobyte or more.
  template <typename Key>
  using ChargesBy = std::map<Key, Charge>;

  // 4 KiB of own room: a few comments, a friend request and a held message, dozens of likes and follows, for every
  // user the server can have (200,000 users: 800 MB). A seat: a post of nine 2 MiB pictures, two portraits and
  // 4 MiB of everything else; 32 of them, 768 MiB of costs (what they hold: docs/ServerBounds.md).
  static constexpr Limits kDefaultLimits{4 * 1024, 24 * 1024 * 1024, 32};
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

  // `bytes` more for the payer, as the charge of the thing about to be kept; nothing, counting nothing, when its
  // budget has no room for them.
  [[nodiscard]] std::optional<Charge> charge(const QString& payer, qint64 bytes);
  // `count` charges of `bytes` each (each kept with a thing of its own), all or none.
  [[nodiscard]] std::optional<std::vector<Charge>> chargeEach(const QString& payer, qsizetype count, qint64 bytes);
  // Whether a charge of `bytes` would be taken now.
  bool hasRoom(const QString& user, qint64 bytes) const;
  // The thing went: its charge is given back whole, its entry closed and the ticket left empty.
  void giveBack(Charge& charge);
  // The thing kept under `key` went, or every one of them: of charges by key (ChargesBy, or any standard map).
  template <typename Charges, typename Key>
  void giveBack(Charges& charges, const Key& key) {
    const auto found = charges.find(key);
    if (found == charges.end()) return;
    giveBack(found->second);
    charges.erase(found);
  }
  template <typename Charges>
  void giveBackAll(Charges& charges) {
    for (auto& [key, charge] : charges) giveBack(charge);
    charges.clear();
  }
  // The thing now takes `bytes`, at `payer`'s doing: its entry is charged to `payer` in place of what it was
  // charged (the difference only, when the payer is the same), or an empty ticket gets an entry. False, changing
  // nothing, when the payer has no room.
  [[nodiscard]] bool replace(Charge& charge, const QString& payer, qint64 bytes);
  // The thing shrank to `bytes` (a deleted post keeps its record): the rest goes back to its payer. A free thing
  // stays free.
  void shrink(Charge& charge, qint64 bytes);

  // What the thing is charged now; 0 for an empty ticket.
  qint64 bytesOf(const Charge& charge) const;
  qint64 held(const QString& user) const;
  int seatsTaken() const;

private:
  // A ledger entry; a closed one has serial 0 and waits in freeSlots_ to be used again.
  struct Entry {
    QString payer;
    qint64 bytes = 0;
    quint64 serial = 0;
  };
  bool fitsLocked(const QString& user, qint64 bytes) const;
  void addLocked(const QString& user, qint64 bytes);
  void takeLocked(const QString& user, qint64 bytes);
  // A new entry of bytes already added to the payer's.
  Charge openLocked(const QString& payer, qint64 bytes);
  QString payerKeyLocked(const QString& payer) const;
  // The ticket's open entry; nothing for an empty ticket, and a broken contract for one whose entry was closed (a
  // give-back through another copy) or is not of this budget.
  Entry* entryLocked(const Charge& charge);
  const Entry* entryLocked(const Charge& charge) const;

  mutable std::mutex mutex_;
  Limits limits_;
  QHash<QString, qint64> held_;
  int seatsTaken_ = 0;
  std::deque<Entry> ledger_;  // grows a block at a time, never copied whole
  std::vector<quint32> freeSlots_;
};
