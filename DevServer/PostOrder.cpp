#include "PostOrder.h"

#include <algorithm>

void PostOrder::remove(qsizetype number) {
  const auto found = std::lower_bound(numbers_.begin(), numbers_.end(), number);
  if (found != numbers_.end() && *found == number) numbers_.erase(found);
}
