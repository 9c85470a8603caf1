#pragma once
// Posts of one list of the community store (every live post, a topic's, a user's), by the number each post takes
// as it is added (the order of `CommunityStore::feedOrder_` from its far end), so that a page seeks its first post
// by its index and costs no more than its own posts. Adding takes the newest number; removing one is a search.

#include <QtGlobal>
#include <vector>

class PostOrder {
public:
  // `number` is newer than every number added before.
  void add(qsizetype number) { numbers_.push_back(number); }
  void remove(qsizetype number);
  qsizetype size() const { return qsizetype(numbers_.size()); }
  // The number at `index` counted from the newest, or from the oldest.
  qsizetype newest(qsizetype index) const { return numbers_[numbers_.size() - 1 - size_t(index)]; }
  qsizetype oldest(qsizetype index) const { return numbers_[size_t(index)]; }
  // The index, counted from the newest (or from the oldest), where the list goes on after the post `number`, held
  // or not: a post added or removed meanwhile moves nothing.
  qsizetype newestAfter(qsizetype number) const;
  qsizetype oldestAfter(qsizetype number) const;

private:
  std::vector<qsizetype> numbers_;  // the oldest first
};
