/*
 * Answers from the lists kept in the shared login object, choosing the structured or the flat
 * record by its login flag.
 */
#include "VLUserWhetherSubscriptionModel.h"

#include "Other/VLLoginSingle.h"

#include <algorithm>

bool VLUserWhetherSubscriptionModel::loginUserWhetherSubscription(qint64 itemNumber) {
  const auto& groups = VLLoginSingle::newinstance()->userInterestStructArray;
  // Item numbers start at 2, the lists at 0: item 2 reads group 0, item 5 group 3.
  const qint64 g = itemNumber - 2;
  if (g < 0 || g >= groups.size()) return false;
  // A second-level node alone does not count; one of them must hold something in its subArray.
  return std::any_of(groups[g].cbegin(), groups[g].cend(), [](const auto& two) { return !two->subArray.isEmpty(); });
}

bool VLUserWhetherSubscriptionModel::noLoginUserWhetherSubscription(qint64 itemNumber) {
  const auto& groups = VLLoginSingle::newinstance()->userInterestNoStructArray;
  const qint64 g = itemNumber - 2;
  return g >= 0 && g < groups.size() && !groups[g].isEmpty();
}

bool VLUserWhetherSubscriptionModel::currentUserWhetherSubscription(qint64 itemNumber) {
  return VLLoginSingle::newinstance()->isLogined ? loginUserWhetherSubscription(itemNumber)
                                                 : noLoginUserWhetherSubscription(itemNumber);
}
