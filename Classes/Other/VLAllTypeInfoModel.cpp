/*
 * Builds the category tree from constant tables, then a parallel set of second-level copies with
 * empty leaf lists for the channel groups. Subscribing marks leaves of the tree itself and appends
 * the same leaf objects to the copies, so both structures share them. A copy sits at the same
 * group and node position as its original, which lets one pair of indexes address both. Nothing
 * here takes a mark back, so a new server list belongs on a tree fresh from resetinstance.
 */
#include "VLAllTypeInfoModel.h"

#include "VLCategoryPageColors.h"

#include "Shared/CategoryTreeRows.h"

#include "Foundation/JSON.h"

#include <QHash>
#include <QJsonObject>

namespace {

// Null means the category has no colour row; buildTree then leaves both colour strings as they
// were created.
const VLCategoryPageColors::Row* pageColorsOf(qint64 categoryId) {
  for (const auto& row : VLCategoryPageColors::kRows)
    if (row.categoryId == categoryId) return &row;
  return nullptr;
}

std::shared_ptr<VLAllTypeInfoModel>& sharedTree() {
  static std::shared_ptr<VLAllTypeInfoModel> tree;
  return tree;
}

}  // namespace

std::shared_ptr<VLAllTypeInfoModel> VLAllTypeInfoModel::newinstance() {
  if (!sharedTree()) sharedTree() = std::make_shared<VLAllTypeInfoModel>();
  return sharedTree();
}

std::shared_ptr<VLAllTypeInfoModel> VLAllTypeInfoModel::resetinstance() {
  // Whoever still holds the old tree keeps it alive with its old marks; later newinstance calls
  // see the new one.
  sharedTree().reset();
  return newinstance();
}

VLAllTypeInfoModel::VLAllTypeInfoModel() {
  // The order matters: buildInterestStruct reads the groups that buildTree has filled.
  buildTree();
  buildInterestStruct();
}

void VLAllTypeInfoModel::buildTree() {
  for (const auto& groupRow : CategoryTreeRows::kTree) {
    VLSortGroup group;
    for (const auto& row : groupRow.categories) {
      auto two = std::make_shared<VLTwoSortModel>();
      two->name = QString::fromUtf8(row.name);
      two->TypeTowID = row.id;
      two->typeOneInteger = groupRow.firstLevelId;
      if (const auto* colors = pageColorsOf(row.id)) {
        two->typeTwoColorStr = QString::fromUtf8(colors->twoColor);
        two->typeThreeColorStr = QString::fromUtf8(colors->threeColor);
      }
      for (const auto& leaf : row.leaves) {
        auto three = std::make_shared<VLThreeSortModel>();
        three->name = QString::fromUtf8(leaf.name);
        three->TypeOneID = groupRow.firstLevelId;
        three->TypeTowID = row.id;
        three->TypeThreeID = leaf.id;
        // The leaf refers to the tree's own node, and still does after it has been filed under a
        // copy.
        three->parentFind_2Delegate = two;
        two->subArray.append(three);
      }
      group.append(two);
    }
    allTypeArray.append(group);
  }
}

void VLAllTypeInfoModel::buildInterestStruct() {
  // The tree must have at least this many groups. The copies carry name and ids but neither
  // colours nor leaves.
  for (int g = 0; g < kChannelGroupCount; ++g) {
    VLSortGroup copies;
    for (const auto& two : allTypeArray[g]) {
      auto copy = std::make_shared<VLTwoSortModel>();
      copy->name = two->name;
      copy->TypeTowID = two->TypeTowID;
      copy->typeOneInteger = two->typeOneInteger;
      copies.append(copy);
    }
    interestStructArray.append(copies);
  }
}

std::shared_ptr<VLThreeSortModel> VLAllTypeInfoModel::getThreeSortModelByThirdTypeId(qint64 thirdTypeId) const {
  for (const auto& group : allTypeArray) {
    for (const auto& two : group) {
      for (const auto& three : two->subArray) {
        if (three->TypeThreeID == thirdTypeId) return three;
      }
    }
  }
  return nullptr;
}

QList<VLSortGroup> VLAllTypeInfoModel::useFocuArrayReturnInterestStruct(const QJsonArray& focusList) {
  // A longer list than the four channel groups carries nothing the tree can hold; the extra entries are ignored.
  readGroups_ = std::min<int>(focusList.size(), kChannelGroupCount);
  for (int group = 0; group < readGroups_; ++group) subscribeGroup(group, jsonArray(focusList.at(group)));
  return interestStructArray;
}

void VLAllTypeInfoModel::subscribeGroup(int group, const QJsonArray& entries) {
  // The group's categories by id, each taken at its first entry and then no more: a list of any length is read in
  // one pass, and a category the server names again is subscribed once.
  struct Place {
    // The position of the second-level node, valid in the tree's group and in the group of copies
    // alike.
    qsizetype node = 0;
    std::shared_ptr<VLThreeSortModel> leaf;
  };
  QHash<qint64, Place> untaken;
  const VLSortGroup& nodes = allTypeArray[group];
  for (qsizetype node = 0; node < nodes.size(); ++node)
    for (const auto& leaf : nodes[node]->subArray) untaken.insert(leaf->TypeThreeID, Place{node, leaf});
  for (const QJsonValue& entry : entries) {
    // With every leaf of the group taken, the remaining entries cannot match anything.
    if (untaken.isEmpty()) return;
    const QJsonObject fields = entry.toObject();
    const auto found = untaken.constFind(jsonInteger(fields, u"thirdTypeId"));
    if (found == untaken.constEnd()) continue;
    // Copied out first, because the erase destroys the entry that the iterator points to.
    const Place place = *found;
    untaken.erase(found);
    place.leaf->isIntrest = true;
    place.leaf->whetherToTop = jsonInteger(fields, u"isToped") != 0;
    interestStructArray[group][place.node]->subArray.append(place.leaf);
  }
}

QJsonArray VLAllTypeInfoModel::subscribedFocusList() const {
  QJsonArray groups;
  for (int group = 0; group < readGroups_; ++group) {
    QJsonArray entries;
    for (const auto& node : interestStructArray[group])
      for (const auto& leaf : node->subArray)
        entries.append(QJsonObject{{"thirdTypeId", leaf->TypeThreeID}, {"isToped", leaf->whetherToTop ? 1 : 0}});
    groups.append(entries);
  }
  return groups;
}

// The leaves are shared with the tree, not copied. A group without subscriptions gives an empty
// list, so positions in the result still match the groups. interestNoStructArray keeps this result
// until the next call, even if more leaves are filed meanwhile.
QList<VLThreeSortList> VLAllTypeInfoModel::ReturnInterestNoStruct() {
  QList<VLThreeSortList> flat;
  for (const auto& group : interestStructArray) {
    VLThreeSortList nodes;
    for (const auto& two : group) nodes.append(two->subArray);
    flat.append(nodes);
  }
  interestNoStructArray = flat;
  return flat;
}
