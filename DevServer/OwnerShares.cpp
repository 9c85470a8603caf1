/*
 * Keeps the amount taken in all and by each owner under one mutex, raised together by take() and
 * lowered together by release().
 */
#include "OwnerShares.h"

void OwnerShares::Place::release() {
  // The exchange lets one caller alone through, so an early release and the destructor do not
  // subtract the amount twice.
  if (held_.exchange(false)) shares_.giveBack(owner_, amount_);
}

std::unique_ptr<OwnerShares::Place> OwnerShares::take(const QString& owner, qint64 amount) {
  std::lock_guard lock(mutex_);
  qint64& owned = byOwner_[owner];
  if (taken_ + amount > room_ || owned + amount > perOwner_) {
    if (owned == 0) byOwner_.remove(owner);
    return nullptr;
  }
  owned += amount;
  taken_ += amount;
  return std::unique_ptr<Place>(new Place(*this, owner, amount));
}

qint64 OwnerShares::taken() const {
  std::lock_guard lock(mutex_);
  return taken_;
}

void OwnerShares::giveBack(const QString& owner, qint64 amount) {
  std::lock_guard lock(mutex_);
  taken_ -= amount;
  const auto found = byOwner_.find(owner);
  if (found != byOwner_.end() && (*found -= amount) <= 0) byOwner_.erase(found);
}
