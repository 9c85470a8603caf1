/*
 * Keeps one group's subscriptions in the login record, which holds them twice: as a flat list of
 * third-level categories and as a structured list under their second-level parents. subscribe and
 * unsubscribe set the node's flags, update both lists and post the session change. Reading treats
 * a missing record or an index out of range as empty, while adding grows the record's arrays up to
 * the group. The category tree gives the parents their names and order.
 */
#include "VLDetailSubscriptionLists.h"

#include "Other/VLLoginSingle.h"
#include "Other/VLSessionFiles.h"
#include "Other/VLThreeSortModel.h"
#include "Other/VLTwoSortModel.h"

namespace {

// One shared empty group, so that tree() has something to refer to when there is no tree.
const VLSortGroup& noDetailGroup() {
  static const VLSortGroup empty;
  return empty;
}

bool sameCategory(const std::shared_ptr<VLThreeSortModel>& entry, const VLThreeSortModel& node) {
  // Compared by ID, not by pointer, so a node also finds an entry that is another object for the
  // same category.
  return entry && entry->TypeThreeID == node.TypeThreeID;
}

// The record's list of that group, grown with empty groups up to it.
template <class Group>
Group& groupOf(QList<Group>& groups, int group) {
  while (groups.size() <= group) groups.append(Group());
  // The list now reaches the index: with one group stored and index 3 asked for, three empty
  // groups were added. A negative index is not caught here, so callers check group_ first.
  return groups[group];
}

}  // namespace

VLDetailSubscriptionLists::VLDetailSubscriptionLists(std::shared_ptr<VLLoginSingle> record, int group)
    : record_(std::move(record)), group_(group) {}

const VLSortGroup& VLDetailSubscriptionLists::tree() const {
  if (!record_ || group_ < 0 || !record_->userAllTypeArray || group_ >= record_->userAllTypeArray->size())
    return noDetailGroup();
  return record_->userAllTypeArray->at(group_);
}

std::shared_ptr<VLTwoSortModel> VLDetailSubscriptionLists::treeNode(qint64 section) const {
  const auto& nodes = tree();
  return section >= 0 && section < nodes.size() ? nodes[section] : nullptr;
}

VLSortGroup VLDetailSubscriptionLists::structured() const {
  if (!record_ || group_ < 0 || group_ >= record_->userInterestStructArray.size()) return {};
  // The list is a copy, but its nodes are the record's own, so a change to a node shows there too.
  return record_->userInterestStructArray[group_];
}

VLThreeSortList VLDetailSubscriptionLists::flat() const {
  if (!record_ || group_ < 0 || group_ >= record_->userInterestNoStructArray.size()) return {};
  return record_->userInterestNoStructArray[group_];
}

bool VLDetailSubscriptionLists::holds(const VLThreeSortModel& node) const {
  const auto list = flat();
  return std::any_of(list.begin(), list.end(), [&](const auto& entry) { return sameCategory(entry, node); });
}

VLThreeSortList& VLDetailSubscriptionLists::flatList() { return groupOf(record_->userInterestNoStructArray, group_); }

VLSortGroup& VLDetailSubscriptionLists::structuredList() { return groupOf(record_->userInterestStructArray, group_); }

void VLDetailSubscriptionLists::subscribe(const std::shared_ptr<VLThreeSortModel>& node) {
  if (!node || !record_ || group_ < 0) return;
  node->isIntrest = true;
  node->whetherToTop = false;
  // The flags above are set even for a category already held; this test keeps it from being listed
  // twice.
  if (!holds(*node)) append(node);
  VLSessionFiles::postSessionChanged();
}

void VLDetailSubscriptionLists::append(const std::shared_ptr<VLThreeSortModel>& node) {
  // The same node goes into both lists, so a flag set on it shows in each. structuredNodes makes a
  // missing parent, so there is at least one to add to.
  flatList().append(node);
  for (const auto& copy : structuredNodes(node->TypeTowID)) copy->subArray.append(node);
}

void VLDetailSubscriptionLists::unsubscribe(const std::shared_ptr<VLThreeSortModel>& node) {
  if (!node || !record_ || group_ < 0) return;
  node->isIntrest = false;
  node->whetherToTop = false;
  const auto matches = [&](const std::shared_ptr<VLThreeSortModel>& entry) { return sameCategory(entry, *node); };
  // Tested first because flatList would grow the record, and a group with nothing stored has
  // nothing to remove.
  if (group_ < record_->userInterestNoStructArray.size()) flatList().removeIf(matches);
  VLSessionFiles::postSessionChanged();
  if (group_ >= record_->userInterestStructArray.size()) return;
  // A parent left without categories stays in the list, where a later subscribe finds it again.
  for (const auto& copy : structuredList())
    if (copy && copy->TypeTowID == node->TypeTowID) copy->subArray.removeIf(matches);
}

void VLDetailSubscriptionLists::subscribeAll(const VLTwoSortModel& parent) {
  // Categories already held are skipped, so their whetherToTop is kept; each new one posts its own
  // session change.
  for (const auto& node : parent.subArray)
    if (node && !holds(*node)) subscribe(node);
}

VLSortGroup VLDetailSubscriptionLists::structuredNodes(qint64 typeTowID) {
  VLSortGroup found;
  for (const auto& copy : structuredList())
    if (copy && copy->TypeTowID == typeTowID) found.append(copy);
  if (found.isEmpty()) found.append(makeStructuredNode(typeTowID));
  return found;
}

std::shared_ptr<VLTwoSortModel> VLDetailSubscriptionLists::makeStructuredNode(qint64 typeTowID) {
  auto copy = std::make_shared<VLTwoSortModel>();
  copy->TypeTowID = typeTowID;
  // For an ID the tree does not know, treeIndex gives -1 and treeNode null: the name stays at its
  // default and the copy goes to the end of the list.
  if (const auto source = treeNode(treeIndex(typeTowID))) {
    copy->name = source->name;
    copy->typeOneInteger = source->typeOneInteger;
  }
  // Before the first node that comes later in the tree; nodes the tree does not know stay where they are.
  auto& list = structuredList();
  const qint64 own = treeIndex(typeTowID);
  qint64 at = list.size();
  for (qint64 i = 0; i < list.size() && own >= 0; ++i) {
    // With 10, 20, 30 in the tree and 10, 30 in the list, a new 20 has index 1: it passes 10
    // (index 0) and stops at 30 (index 2), so it goes between them. An unknown parent has index -1
    // and never stops the search.
    if (list[i] && treeIndex(list[i]->TypeTowID) > own) {
      at = i;
      break;
    }
  }
  list.insert(at, copy);
  return copy;
}

qint64 VLDetailSubscriptionLists::treeIndex(qint64 typeTowID) const {
  const auto& nodes = tree();
  for (qint64 i = 0; i < nodes.size(); ++i)
    if (nodes[i] && nodes[i]->TypeTowID == typeTowID) return i;
  return -1;
}
