#include "VLAllTypeInfoModel.h"

#include "VLCategoryPageColors.h"

#include "Shared/CategoryTreeRows.h"

#include "Foundation/JSON.h"

namespace {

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
  sharedTree().reset();
  return newinstance();
}

VLAllTypeInfoModel::VLAllTypeInfoModel() {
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
        three->parentFind_2Delegate = two;
        two->subArray.append(three);
      }
      group.append(two);
    }
    allTypeArray.append(group);
  }
}

void VLAllTypeInfoModel::buildInterestStruct() {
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
  const int groups = std::min<int>(focusList.size(), kChannelGroupCount);
  for (int i = 0; i < groups; ++i) {
    const QJsonArray entries = jsonArray(focusList.at(i));
    for (int t = 0; t < allTypeArray[i].size(); ++t) {
      const auto& tree = allTypeArray[i][t];
      const auto& copy = interestStructArray[i][t];
      for (const QJsonValue& entry : entries) {
        const qint64 id = jsonInteger(entry.toObject(), u"thirdTypeId");
        const auto node = getThreeSortModelByThirdTypeId(id);
        if (tree->TypeTowID != (node ? node->TypeTowID : 0)) continue;
        for (const auto& leaf : tree->subArray) {
          if (leaf->TypeThreeID != id) continue;
          leaf->isIntrest = true;
          leaf->whetherToTop = jsonInteger(entry.toObject(), u"isToped") != 0;
          copy->subArray.append(leaf);
        }
      }
    }
  }
  return interestStructArray;
}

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
