#pragma once
// One channel group of a session record as the subscription detail page changes it: the group's category tree
// (every second-level node with all its third-level nodes), its structured subscriptions (one node per
// second-level category, holding the subscribed third-level nodes, in tree order) and its flat list of
// subscribed nodes. Changes are made in the record's own lists. A group or structured node the record does not
// hold yet reads as empty and is made on the first subscription into it, so a fresh record whose groups are
// empty is never indexed past its end. A category counts as subscribed by its third-level id.

#include "Other/VLAllTypeInfoModel.h"

#include <memory>

class VLLoginSingle;

class VLDetailSubscriptionLists {
public:
  VLDetailSubscriptionLists() = default;
  VLDetailSubscriptionLists(std::shared_ptr<VLLoginSingle> record, int group);

  std::shared_ptr<VLLoginSingle> record() const { return record_; }
  int group() const { return group_; }

  // The group's tree; empty without a record or a tree for the group.
  const VLSortGroup& tree() const;
  // The second-level node of that section of the tree; null out of range.
  std::shared_ptr<VLTwoSortModel> treeNode(qint64 section) const;
  // The record's lists of the group as they are; empty where the record has none.
  VLSortGroup structured() const;
  VLThreeSortList flat() const;
  bool holds(const VLThreeSortModel& node) const;

  // Appends the category to the flat list and to its structured node, marked subscribed and unpinned; a
  // category already held is only marked.
  void subscribe(const std::shared_ptr<VLThreeSortModel>& node);
  // Removes every entry of the category from both lists and marks it unsubscribed and unpinned.
  void unsubscribe(const std::shared_ptr<VLThreeSortModel>& node);
  // Subscribes, in tree order, each category of the second-level node that the flat list does not hold yet;
  // the others are left as they are.
  void subscribeAll(const VLTwoSortModel& parent);

private:
  VLThreeSortList& flatList();
  VLSortGroup& structuredList();
  // The structured nodes of that second-level id; a new one, placed in tree order, when there is none.
  VLSortGroup structuredNodes(qint64 typeTowID);
  std::shared_ptr<VLTwoSortModel> makeStructuredNode(qint64 typeTowID);
  qint64 treeIndex(qint64 typeTowID) const;
  void append(const std::shared_ptr<VLThreeSortModel>& node);

  std::shared_ptr<VLLoginSingle> record_;
  int group_ = 0;
};
