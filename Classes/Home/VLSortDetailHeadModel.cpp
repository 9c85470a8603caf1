/*
 * Searches and updates the user's category tree, which VLLoginSingle holds as groups of
 * second-level nodes, each with its third-level nodes. Lookups return the tree's own nodes, so a
 * whetherToTop flag set through one is seen by the next. The pinning methods take a list of groups
 * and reach the tree through each group's thirdTypeName, while the numbering methods go on from
 * there to the matching nodes in userInterestStructArray.
 */
#include "VLSortDetailHeadModel.h"

#include "Other/VLLoginSingle.h"
#include "Foundation/NumberText.h"

namespace {

// Without a tree this gives a shared empty list, so lookups simply find nothing.
const QList<VLSortGroup>& userTree() {
  static const QList<VLSortGroup> none;
  const auto& tree = VLLoginSingle::newinstance()->userAllTypeArray;
  return tree ? *tree : none;
}

// Calls `visit(two, three)` in tree order over the first `groupLimit` groups until it answers true.
template <typename Visit>
void walkTree(qint64 groupLimit, Visit visit) {
  const auto& groups = userTree();
  for (qint64 g = 0; g < qMin<qint64>(groupLimit, groups.size()); ++g)
    for (const auto& two : groups[g])
      for (const auto& three : two->subArray)
        if (visit(two, three)) return;
}

// Accepts an id sent as text or as a number: "12" and 12 both give 12. Text that is not a number
// gives 0.
qint64 numericId(const QJsonValue& value) {
  return value.isString() ? value.toString().toLongLong() : NumberText::truncated<qint64>(value.toDouble());
}

}  // namespace

// An empty optional means that no node has the id, unlike a node found with an empty list.
std::optional<VLThreeSortList> VLSortDetailHeadModel::referenceThreeTypeArray(qint64 secondTypeId) {
  std::optional<VLThreeSortList> found;
  const auto& groups = userTree();
  for (qint64 g = 0; g < qMin<qint64>(VLAllTypeInfoModel::kChannelGroupCount, groups.size()); ++g)
    for (const auto& two : groups[g])
      if (two->TypeTowID == secondTypeId) {
        found = two->subArray;
        break;
      }
  return found;
}

// Returns the named entry between its neighbours, wrapping at the ends. In a list of five, a name
// at index 0 gives entries 4, 0 and 1; an unknown name counts as the last entry and gives 3, 4 and
// 0. Lists shorter than three come back whole.
VLThreeSortList VLSortDetailHeadModel::referenceThirdTypeArray(const QString& name, const VLThreeSortList& list) {
  const qint64 n = list.size();
  if (n < 3) return list;
  qint64 c = n - 1;
  for (qint64 i = 0; i < n; ++i)
    if (list[i]->name == name) {
      c = i;
      break;
    }
  return {list[(c + n - 1) % n], list[c], list[(c + 1) % n]};
}

std::shared_ptr<VLThreeSortModel> VLSortDetailHeadModel::getThreeSortModelByThirdTypeName(const QString& name) {
  std::shared_ptr<VLThreeSortModel> found;
  // The visitor assigns the match or null on each step, so found is null after a walk without a
  // match.
  walkTree(5,
           [&](const auto&, const auto& three) { return (found = three->name == name ? three : nullptr) != nullptr; });
  return found;
}

std::shared_ptr<VLThreeSortModel> VLSortDetailHeadModel::getThreeSortModelByTwoSortSecondType(const QString& name) {
  return getThreeSortModelByThirdTypeName(name);
}

std::shared_ptr<VLThreeSortModel> VLSortDetailHeadModel::getThreeSortModelByThirdTypeId(qint64 thirdTypeId) {
  std::shared_ptr<VLThreeSortModel> found;
  walkTree(5, [&](const auto&, const auto& three) {
    return (found = three->TypeThreeID == thirdTypeId ? three : nullptr) != nullptr;
  });
  return found;
}

std::shared_ptr<VLTwoSortModel> VLSortDetailHeadModel::getTwoSortModel(const QJsonValue& secondTypeId) {
  const qint64 id = numericId(secondTypeId);
  const auto& groups = userTree();
  for (qint64 g = 0; g < qMin<qint64>(VLAllTypeInfoModel::kChannelGroupCount, groups.size()); ++g)
    for (const auto& two : groups[g])
      if (two->TypeTowID == id) return two;
  return nullptr;
}

// Matches a third-level name but returns the second-level node above it.
std::shared_ptr<VLTwoSortModel> VLSortDetailHeadModel::getThreeSortModel(const QString& name) {
  std::shared_ptr<VLTwoSortModel> found;
  walkTree(
      5, [&](const auto& two, const auto& three) { return (found = three->name == name ? two : nullptr) != nullptr; });
  return found;
}

std::shared_ptr<VLTwoSortModel> VLSortDetailHeadModel::getThreeSortModelByTwoSortSecondTypeAndArray(
    qint64 secondTypeId, const VLSortGroup& list) {
  for (const auto& two : list)
    if (two->TypeTowID == secondTypeId) return two;
  return nullptr;
}

// The pin is kept on the tree node, not on the group; a name missing from the tree counts as not
// pinned.
bool VLSortDetailHeadModel::isGroupPinned(const VLJudgeTwoSortIdModel& group) {
  const auto node = getThreeSortModelByTwoSortSecondType(group.thirdTypeName);
  return node && node->whetherToTop;
}

qint64 VLSortDetailHeadModel::getThreeSortModelToTopCount(const VLJudgeGroupList& groups) {
  return std::count_if(groups.cbegin(), groups.cend(), [](const auto& group) { return isGroupPinned(*group); });
}

void VLSortDetailHeadModel::numberSubscribedNodes(const VLJudgeGroupList& groups, qint64 itemNumber, bool newNumbers) {
  const auto& structured = VLLoginSingle::newinstance()->userInterestStructArray;
  // Item numbers start at 2, so item 2 uses index 0; numbers outside the list change nothing.
  const qint64 g = itemNumber - 2;
  if (g < 0 || g >= structured.size()) return;
  for (const auto& group : groups) {
    const auto node = getThreeSortModelByTwoSortSecondType(group->thirdTypeName);
    const auto copy = node ? getThreeSortModelByTwoSortSecondTypeAndArray(node->TypeTowID, structured[g]) : nullptr;
    if (!copy) continue;
    // Each child gets its position as its number, 0, 1, 2 and so on, in the field chosen by
    // newNumbers.
    for (qint64 k = 0; k < copy->subArray.size(); ++k)
      (newNumbers ? copy->subArray[k]->newPartSortID : copy->subArray[k]->partSortId) = k;
  }
}

void VLSortDetailHeadModel::getThirdTypeIdInTwoTypeArray(const VLJudgeGroupList& groups, qint64 itemNumber) {
  numberSubscribedNodes(groups, itemNumber, false);
}

void VLSortDetailHeadModel::getNewThirdTypeIdInTwoTypeArray(const VLJudgeGroupList& groups, qint64 itemNumber) {
  numberSubscribedNodes(groups, itemNumber, true);
}

void VLSortDetailHeadModel::getThirdTypeId(const VLJudgeGroupList& groups) {
  // Overwrites the previous thirdTypeId with the group's position in the list.
  for (qint64 i = 0; i < groups.size(); ++i) groups[i]->thirdTypeId = i;
}

void VLSortDetailHeadModel::setFrontTopedToTop(const VLJudgeGroupList& groups) {
  const qint64 pinnedCount = getThreeSortModelToTopCount(groups);
  if (groups.isEmpty() || pinnedCount == 0) return;
  auto pin = [](const VLJudgeTwoSortIdModel& group) {
    if (auto node = getThreeSortModelByTwoSortSecondType(group.thirdTypeName)) node->whetherToTop = true;
  };
  // The scan needs no bound, because a count above zero guarantees a pinned group.
  qint64 firstPinned = 0;
  while (!isGroupPinned(*groups[firstPinned])) ++firstPinned;
  if (firstPinned > 0) {
    // Everything ahead of the first pinned group is pinned too: with only the third of three
    // pinned, the first two follow.
    for (qint64 i = 0; i < firstPinned; ++i) pin(*groups[i]);
    return;
  }
  for (qint64 j = 0; j < groups.size(); ++j)
    if (!isGroupPinned(*groups[j])) {
      // An unpinned group inside the first pinnedCount places is a gap. Pinned, unpinned, pinned
      // counts 2, so index 1 is filled; pinned, pinned, unpinned has its first unpinned at index 2
      // and stays. One call fills one gap.
      if (j < pinnedCount) pin(*groups[j]);
      return;
    }
}

// Compares names, not pointers; 0 stands for the first entry and also for no match.
qint64 VLSortDetailHeadModel::getThreeSortModelInInterestNoStructArray(const VLThreeSortList& list,
                                                                       const VLThreeSortModel& node) {
  for (qint64 i = 0; i < list.size(); ++i)
    if (list[i]->name == node.name) return i;
  return 0;
}
