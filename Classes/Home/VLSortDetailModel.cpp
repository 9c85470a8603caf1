/*
 * Finds a category's node by name in the user's tree and switches its subscription. The node is a
 * shared pointer, so the flags set on it show in the tree and in the lists that hold it.
 * Subscribing adds that node to its group's flat list and, where one exists, to the structured
 * copy of its parent; unsubscribing takes it out of both. Each change ends by posting the session
 * change.
 */
#include "VLSortDetailModel.h"

#include "Other/VLLoginSingle.h"
#include "Other/VLSessionFiles.h"

namespace {

struct SubscriptionSlot {
  qint64 group = -1;
  qint64 position = -1;
  std::shared_ptr<VLThreeSortModel> node;
};

// The first node of that name in the four channel groups of the user's tree, with its group and the position
// of its second-level parent in that group.
SubscriptionSlot findSubscriptionSlot(const VLLoginSingle& record, const QString& name) {
  // Without a tree the slot's node is null, and both callers return before they use the group of
  // -1 as an index.
  if (!record.userAllTypeArray) return {};
  const auto& groups = *record.userAllTypeArray;
  for (qint64 g = 0; g < qMin<qint64>(groups.size(), VLAllTypeInfoModel::kChannelGroupCount); ++g)
    for (qint64 j = 0; j < groups[g].size(); ++j)
      for (const auto& node : groups[g][j]->subArray)
        if (node->name == name) return {g, j, node};
  return {};
}

// The structured copy of the slot's second-level node; null while the user's group has no copies yet.
std::shared_ptr<VLTwoSortModel> structuredCopy(const VLLoginSingle& record, const SubscriptionSlot& slot) {
  if (slot.group >= record.userInterestStructArray.size()) return nullptr;
  const auto& group = record.userInterestStructArray[slot.group];
  return slot.position < group.size() ? group[slot.position] : nullptr;
}

}  // namespace

bool VLSortDetailModel::whetherThreeTypeSubscription(const QString& name) {
  // The search goes on past an unsubscribed node of the same name, since a later list may hold a
  // subscribed one.
  for (const auto& flat : VLLoginSingle::newinstance()->userInterestNoStructArray)
    for (const auto& node : flat)
      if (node->name == name && node->isIntrest) return true;
  return false;
}

std::optional<qint64> VLSortDetailModel::threeTypeSubcription(const QString& name) {
  auto record = VLLoginSingle::newinstance();
  const auto slot = findSubscriptionSlot(*record, name);
  if (!slot.node) return std::nullopt;
  slot.node->isIntrest = true;
  slot.node->whetherToTop = false;
  // Pads with empty lists until the index exists: for group 2 and an empty outer list, three are
  // added.
  while (record->userInterestNoStructArray.size() <= slot.group)
    record->userInterestNoStructArray.append(VLThreeSortList());
  record->userInterestNoStructArray[slot.group].append(slot.node);
  if (auto copy = structuredCopy(*record, slot)) copy->subArray.append(slot.node);
  VLSessionFiles::postSessionChanged();
  return slot.group;
}

std::optional<qint64> VLSortDetailModel::threeTypeCancelSubcription(const QString& name) {
  auto record = VLLoginSingle::newinstance();
  const auto slot = findSubscriptionSlot(*record, name);
  if (!slot.node) return std::nullopt;
  slot.node->isIntrest = false;
  slot.node->whetherToTop = false;
  // A missing list has nothing to remove, so no padding is needed here.
  if (slot.group < record->userInterestNoStructArray.size())
    record->userInterestNoStructArray[slot.group].removeAll(slot.node);
  if (auto copy = structuredCopy(*record, slot)) copy->subArray.removeAll(slot.node);
  VLSessionFiles::postSessionChanged();
  return slot.group;
}
