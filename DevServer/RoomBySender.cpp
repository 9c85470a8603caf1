/*
 * Keeps each sender's sum twice, by name for lookup and ordered by amount to find the largest
 * holder; both must change together, with the total.
 */
#include "RoomBySender.h"

#include <algorithm>

void RoomBySender::add(const QString& sender, qint64 room) {
  qint64& held = bySender_[sender];
  // A set's key cannot change in place, so the old pair leaves before the sum moves.
  ordered_.erase({held, sender});
  held += room;
  ordered_.insert({held, sender});
  total_ += room;
}

void RoomBySender::remove(const QString& sender, qint64 room) {
  const auto found = bySender_.find(sender);
  if (found == bySender_.end()) return;
  qint64& held = found->second;
  ordered_.erase({held, sender});
  const qint64 taken = std::min(room, held);
  held -= taken;
  total_ -= taken;
  if (held > 0) ordered_.insert({held, sender});
  else bySender_.erase(found);
}

qint64 RoomBySender::of(const QString& sender) const {
  const auto found = bySender_.find(sender);
  return found == bySender_.end() ? 0 : found->second;
}

std::optional<QString> RoomBySender::givesWay(const QString& sender, qint64 room, qint64 bound) const {
  if (total_ + room <= bound) return std::nullopt;
  if (ordered_.empty()) return sender;
  const auto& [most, largest] = *ordered_.rbegin();
  // Bound 100, A holding 60, B 30: B adding 20 displaces A, but adding 30 reaches 60 and B gives
  // way.
  return of(sender) + room >= most ? sender : largest;
}
