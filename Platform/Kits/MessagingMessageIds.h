#pragma once

#include <QtGlobal>
#include <vector>

// The hub ids of the messages a store holds or has queued. The hub hands its ids out in increasing order, so nearly
// every new id goes at the end: the ids are one sorted array, which grows by appending, rather than a node per id
// and a table rebuilt each time it fills.
class MessagingMessageIds {
public:
  // False when `id` was known already.
  bool insert(qint64 id);
  bool contains(qint64 id) const;
  // Forgets every id and gives their memory back.
  void clear();

private:
  std::vector<qint64> ids_;
};
