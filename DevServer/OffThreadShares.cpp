/*
 * Keeps one count of all places and one for each owner under a single mutex; take() raises both
 * and a Place's release lowers both.
 */
#include "OffThreadShares.h"

void OffThreadShares::Place::release() {
  if (held_.exchange(false)) shares_.giveBack(owner_);
}

std::unique_ptr<OffThreadShares::Place> OffThreadShares::take(const QString& owner) {
  std::lock_guard lock(mutex_);
  int& owned = byOwner_[owner];
  if (taken_ >= places_ || owned >= perOwner_) {
    // The lookup above inserted a zero for a new owner; removing it keeps refused owners from
    // piling up.
    if (owned == 0) byOwner_.remove(owner);
    return nullptr;
  }
  ++owned;
  ++taken_;
  return std::unique_ptr<Place>(new Place(*this, owner));
}

int OffThreadShares::taken() const {
  std::lock_guard lock(mutex_);
  return taken_;
}

void OffThreadShares::giveBack(const QString& owner) {
  std::lock_guard lock(mutex_);
  --taken_;
  const auto found = byOwner_.find(owner);
  if (found != byOwner_.end() && --*found == 0) byOwner_.erase(found);
}
