/*
 * Finds posts by binary search, which relies on the numbers staying in ascending order.
 */
#include "PostOrder.h"

#include <algorithm>

void PostOrder::remove(qsizetype number) {
  const auto found = std::lower_bound(numbers_.begin(), numbers_.end(), number);
  if (found != numbers_.end() && *found == number) numbers_.erase(found);
}

// With 2, 5 and 9 held, both searches give 2 after 5: newest(2) is 2, oldest(2) is 9.
qsizetype PostOrder::newestAfter(qsizetype number) const {
  return qsizetype(numbers_.end() - std::lower_bound(numbers_.begin(), numbers_.end(), number));
}

qsizetype PostOrder::oldestAfter(qsizetype number) const {
  return qsizetype(std::upper_bound(numbers_.begin(), numbers_.end(), number) - numbers_.begin());
}
