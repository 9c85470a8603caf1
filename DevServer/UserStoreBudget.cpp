#include "UserStoreBudget.h"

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
  const qint64 before = held_.value(user);
  const qint64 after = before + bytes;
  if (after <= limits_.ownBytes) return true;
  if (after > limits_.seatBytes) return false;
  // Past its own room a user needs a seat: its own, or one still free.
  return before > limits_.ownBytes || seatsTaken_ < limits_.seats;
}

bool UserStoreBudget::charge(const QString& user, qint64 bytes) {
  if (bytes <= 0) return true;
  std::lock_guard lock(mutex_);
  if (!fitsLocked(user, bytes)) return false;
  qint64& held = held_[user];
  if (held <= limits_.ownBytes && held + bytes > limits_.ownBytes) ++seatsTaken_;
  held += bytes;
  return true;
}

bool UserStoreBudget::hasRoom(const QString& user, qint64 bytes) const {
  std::lock_guard lock(mutex_);
  return bytes <= 0 || fitsLocked(user, bytes);
}

void UserStoreBudget::credit(const QString& user, qint64 bytes) {
  if (bytes <= 0) return;
  std::lock_guard lock(mutex_);
  const auto found = held_.find(user);
  if (found == held_.end()) return;
  const qint64 before = *found;
  const qint64 after = std::max<qint64>(0, before - bytes);
  if (before > limits_.ownBytes && after <= limits_.ownBytes) --seatsTaken_;
  if (after == 0) held_.erase(found);
  else *found = after;
}

bool UserStoreBudget::recharge(const QString& user, qint64 before, qint64 after) {
  if (after >= before) return charge(user, after - before);
  credit(user, before - after);
  return true;
}

qint64 UserStoreBudget::held(const QString& user) const {
  std::lock_guard lock(mutex_);
  return held_.value(user);
}

int UserStoreBudget::seatsTaken() const {
  std::lock_guard lock(mutex_);
  return seatsTaken_;
}
