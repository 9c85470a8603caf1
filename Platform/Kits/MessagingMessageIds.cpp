#include "MessagingMessageIds.h"

#include <algorithm>

bool MessagingMessageIds::insert(qint64 id) {
  if (ids_.empty() || id > ids_.back()) {
    ids_.push_back(id);
    return true;
  }
  // An id older than the newest: a message held while offline, or one answered after a later one arrived.
  const auto at = std::lower_bound(ids_.begin(), ids_.end(), id);
  if (*at == id) return false;
  ids_.insert(at, id);
  return true;
}

bool MessagingMessageIds::contains(qint64 id) const {
  if (ids_.empty() || id > ids_.back()) return false;
  return std::binary_search(ids_.begin(), ids_.end(), id);
}

void MessagingMessageIds::clear() { std::vector<qint64>().swap(ids_); }
