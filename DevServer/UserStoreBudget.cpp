/*
 * Counts the bytes each user holds and the seats taken by users past their own room, all under one
 * mutex. Every change first passes fitsLocked(), unless it only gives bytes back, and then goes
 * through addLocked() or takeLocked(), which keep the seat count in step with held_. Each admitted
 * charge also gets a ledger entry, found again through its ticket's slot and serial. The methods
 * ending in Locked expect the caller to hold the mutex, which is not recursive.
 */
#include "UserStoreBudget.h"

#include "Foundation/DebugCheck.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace {

// Serials count across every budget of the process, so that a ticket of another budget never names an entry here.
std::atomic<quint64> lastSerial{0};

}  // namespace

qint64 UserStoreBudget::recordCost(std::initializer_list<QStringView> texts) {
  qint64 cost = kRecordBytes;
  for (QStringView text : texts) cost += textCost(text);
  return cost;
}

void UserStoreBudget::setLimits(Limits limits) {
  std::lock_guard lock(mutex_);
  limits_ = limits;
  // Who sits depends on ownBytes, so seats are counted anew. The count may exceed the new number
  // of seats; nobody gains one until it falls below that.
  seatsTaken_ = int(std::count_if(held_.cbegin(), held_.cend(), [&](qint64 held) { return held > limits.ownBytes; }));
}

UserStoreBudget::Limits UserStoreBudget::limits() const {
  std::lock_guard lock(mutex_);
  return limits_;
}

bool UserStoreBudget::fitsLocked(const QString& user, qint64 bytes) const {
  if (bytes <= 0) return true;
  const qint64 before = held_.value(user);
  const qint64 after = before + bytes;
  // With the default limits, a user at 4,000 bytes asking for 200 reaches 4,200, past its own
  // 4,096, and needs one of the 32 seats. A user already at 5,000 has a seat and is held only to
  // seatBytes.
  if (after <= limits_.ownBytes) return true;
  if (after > limits_.seatBytes) return false;
  // Past its own room a user needs a seat: its own, or one still free.
  return before > limits_.ownBytes || seatsTaken_ < limits_.seats;
}

void UserStoreBudget::addLocked(const QString& user, qint64 bytes) {
  if (bytes <= 0) return;
  qint64& held = held_[user];
  // Only the crossing takes a seat: going from 4,000 to 4,200 counts one, going on to 4,400 counts
  // none. takeLocked() mirrors this on the way down.
  if (held <= limits_.ownBytes && held + bytes > limits_.ownBytes) ++seatsTaken_;
  held += bytes;
}

void UserStoreBudget::takeLocked(const QString& user, qint64 bytes) {
  if (bytes <= 0) return;
  const auto found = held_.find(user);
  const qint64 before = found == held_.end() ? 0 : *found;
  // Only what was charged comes back: more would be another thing's room given away twice.
  VL_DCHECK(bytes <= before);
  if (found == held_.end()) return;
  const qint64 after = std::max<qint64>(0, before - bytes);
  if (before > limits_.ownBytes && after <= limits_.ownBytes) --seatsTaken_;
  // A user who holds nothing leaves the table, so it does not grow with everyone who ever paid.
  if (after == 0) held_.erase(found);
  else *found = after;
}

UserStoreBudget::Charge UserStoreBudget::openLocked(const QString& payer, qint64 bytes) {
  quint32 slot = 0;
  // A closed slot is used again before the ledger grows. The fresh serial keeps an old ticket for
  // that slot from matching the new entry.
  if (freeSlots_.empty()) {
    slot = quint32(ledger_.size());
    ledger_.emplace_back();
  } else {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  }
  const quint64 serial = ++lastSerial;
  ledger_[slot] = Entry{payerKeyLocked(payer), bytes, serial};
  return Charge(slot, serial);
}

QString UserStoreBudget::payerKeyLocked(const QString& payer) const {
  // The payer's key in held_ shares its text with every entry of the payer's.
  const auto holder = held_.constFind(payer);
  // The payer is missing here only when it holds no bytes, as after a charge of zero; the caller's
  // string is then stored.
  return holder == held_.cend() ? payer : holder.key();
}

const UserStoreBudget::Entry* UserStoreBudget::entryLocked(const Charge& charge) const {
  if (charge.isFree()) return nullptr;
  // The slot is checked against the size first, since another budget's ticket may point past the
  // end of this ledger.
  const bool open = charge.slot_ < ledger_.size() && ledger_[charge.slot_].serial == charge.serial_;
  // A closed entry was given back already, through this ticket or a copy of it: nothing more is owed.
  VL_DCHECK(open);
  return open ? &ledger_[charge.slot_] : nullptr;
}

UserStoreBudget::Entry* UserStoreBudget::entryLocked(const Charge& charge) {
  return const_cast<Entry*>(std::as_const(*this).entryLocked(charge));
}

std::optional<UserStoreBudget::Charge> UserStoreBudget::charge(const QString& payer, qint64 bytes) {
  // A negative size counts as zero, which still opens an entry and yields a ticket to give back.
  bytes = std::max<qint64>(0, bytes);
  std::lock_guard lock(mutex_);
  if (!fitsLocked(payer, bytes)) return std::nullopt;
  addLocked(payer, bytes);
  return openLocked(payer, bytes);
}

std::optional<std::vector<UserStoreBudget::Charge>> UserStoreBudget::chargeEach(const QString& payer, qsizetype count,
                                                                                qint64 bytes) {
  bytes = std::max<qint64>(0, bytes);
  std::lock_guard lock(mutex_);
  // The total is tested once, so no partial charge ever has to be undone.
  if (!fitsLocked(payer, count * bytes)) return std::nullopt;
  addLocked(payer, count * bytes);
  std::vector<Charge> charges;
  charges.reserve(count);
  for (qsizetype i = 0; i < count; ++i) charges.push_back(openLocked(payer, bytes));
  return charges;
}

// The answer can be outdated once the lock is released; only the result of charge() settles
// whether the room was taken.
bool UserStoreBudget::hasRoom(const QString& user, qint64 bytes) const {
  std::lock_guard lock(mutex_);
  return fitsLocked(user, bytes);
}

void UserStoreBudget::giveBack(Charge& charge) {
  std::lock_guard lock(mutex_);
  if (Entry* entry = entryLocked(charge)) {
    // The bytes go back before the entry is reset, which wipes the payer and the amount.
    takeLocked(entry->payer, entry->bytes);
    *entry = Entry();
    freeSlots_.push_back(charge.slot_);
  }
  // Emptied even when no open entry was found, because the ticket's destructor checks that it is
  // free.
  charge.serial_ = 0;
}

bool UserStoreBudget::replace(Charge& charge, const QString& payer, qint64 bytes) {
  bytes = std::max<qint64>(0, bytes);
  std::lock_guard lock(mutex_);
  Entry* entry = entryLocked(charge);
  if (!entry) {
    if (!fitsLocked(payer, bytes)) return false;
    addLocked(payer, bytes);
    charge.serial_ = 0;  // an empty ticket, or one whose entry was closed: nothing is owed on it
    // Move assignment checks that the ticket it overwrites is empty, hence the reset just before.
    charge = openLocked(payer, bytes);
    return true;
  }
  const bool samePayer = entry->payer == payer;
  // For the same payer only the difference must fit: 3,000 to 3,500 bytes asks for 500, and a
  // smaller size gives a negative number, which fits. A new payer needs room for the whole.
  if (!fitsLocked(payer, samePayer ? bytes - entry->bytes : bytes)) return false;
  if (samePayer && bytes < entry->bytes) {
    takeLocked(payer, entry->bytes - bytes);
  } else if (samePayer) {
    addLocked(payer, bytes - entry->bytes);
  } else {
    addLocked(payer, bytes);
    takeLocked(entry->payer, entry->bytes);
    // Set last: takeLocked() still needs the old payer, and addLocked() has put the new one's key
    // into held_ to be shared.
    entry->payer = payerKeyLocked(payer);
  }
  entry->bytes = bytes;
  return true;
}

void UserStoreBudget::shrink(Charge& charge, qint64 bytes) {
  bytes = std::max<qint64>(0, bytes);
  std::lock_guard lock(mutex_);
  Entry* entry = entryLocked(charge);
  // Growth is ignored, so this only gives back and needs no test for room; replace() is the way to
  // grow.
  if (!entry || bytes >= entry->bytes) return;
  takeLocked(entry->payer, entry->bytes - bytes);
  entry->bytes = bytes;
}

qint64 UserStoreBudget::bytesOf(const Charge& charge) const {
  std::lock_guard lock(mutex_);
  const Entry* entry = entryLocked(charge);
  return entry ? entry->bytes : 0;
}

qint64 UserStoreBudget::held(const QString& user) const {
  std::lock_guard lock(mutex_);
  return held_.value(user);
}

int UserStoreBudget::seatsTaken() const {
  std::lock_guard lock(mutex_);
  return seatsTaken_;
}
