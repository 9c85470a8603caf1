#include "UserStoreBudget.h"

#include "Foundation/DebugCheck.h"

#include <algorithm>

qint64 UserStoreBudget::recordCost(std::initializer_list<QStringView> texts) {
  qint64 cost = kRecordBytes;
  for (QStringView text : texts) cost += textCost(text);
  return cost;
}

void UserStoreBudget::setLimits(Limits limits) {
  std::lock_guard lock(mutex_);
  limits_ = limits;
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
  if (after <= limits_.ownBytes) return true;
  if (after > limits_.seatBytes) return false;
  // Past its own room a user needs a seat: its own, or one still free.
  return before > limits_.ownBytes || seatsTaken_ < limits_.seats;
}

void UserStoreBudget::addLocked(const QString& user, qint64 bytes) {
  if (bytes <= 0) return;
  qint64& held = held_[user];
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
  if (after == 0) held_.erase(found);
  else *found = after;
}

std::optional<UserStoreBudget::Charge> UserStoreBudget::charge(const QString& payer, qint64 bytes) {
  bytes = std::max<qint64>(0, bytes);
  std::lock_guard lock(mutex_);
  if (!fitsLocked(payer, bytes)) return std::nullopt;
  addLocked(payer, bytes);
  return Charge(payer, bytes);
}

std::optional<QList<UserStoreBudget::Charge>> UserStoreBudget::chargeEach(const QString& payer, qsizetype count,
                                                                          qint64 bytes) {
  bytes = std::max<qint64>(0, bytes);
  std::lock_guard lock(mutex_);
  if (!fitsLocked(payer, count * bytes)) return std::nullopt;
  addLocked(payer, count * bytes);
  return QList<Charge>(count, Charge(payer, bytes));
}

bool UserStoreBudget::hasRoom(const QString& user, qint64 bytes) const {
  std::lock_guard lock(mutex_);
  return fitsLocked(user, bytes);
}

void UserStoreBudget::giveBack(Charge& charge) {
  std::lock_guard lock(mutex_);
  takeLocked(charge.payer_, charge.bytes_);
  charge = Charge();
}

bool UserStoreBudget::replace(Charge& charge, const QString& payer, qint64 bytes) {
  bytes = std::max<qint64>(0, bytes);
  std::lock_guard lock(mutex_);
  const bool samePayer = charge.payer_ == payer;
  if (!fitsLocked(payer, samePayer ? bytes - charge.bytes_ : bytes)) return false;
  if (samePayer && bytes < charge.bytes_) {
    takeLocked(payer, charge.bytes_ - bytes);
  } else if (samePayer) {
    addLocked(payer, bytes - charge.bytes_);
  } else {
    addLocked(payer, bytes);
    takeLocked(charge.payer_, charge.bytes_);
  }
  charge = Charge(payer, bytes);
  return true;
}

void UserStoreBudget::shrink(Charge& charge, qint64 bytes) {
  bytes = std::max<qint64>(0, bytes);
  std::lock_guard lock(mutex_);
  if (bytes >= charge.bytes_) return;
  takeLocked(charge.payer_, charge.bytes_ - bytes);
  charge.bytes_ = bytes;
}

qint64 UserStoreBudget::held(const QString& user) const {
  std::lock_guard lock(mutex_);
  return held_.value(user);
}

int UserStoreBudget::seatsTaken() const {
  std::lock_guard lock(mutex_);
  return seatsTaken_;
}
