#include "VLThreeSortModel.h"

#include "VLTwoSortModel.h"

#include "Foundation/KeyedArchiver.h"
#include "Foundation/KeyedUnarchiver.h"

static const KeyedUnarchiver::Registration<VLThreeSortModel> registration(QStringLiteral("VLThreeSortModel"));

static std::shared_ptr<VLThreeSortModel>& sharedNode() {
  static std::shared_ptr<VLThreeSortModel> node;
  return node;
}

std::shared_ptr<VLThreeSortModel> VLThreeSortModel::shareInstance() {
  if (!sharedNode()) sharedNode() = std::make_shared<VLThreeSortModel>();
  return sharedNode();
}

std::shared_ptr<VLThreeSortModel> VLThreeSortModel::newinstanceWith(std::shared_ptr<VLThreeSortModel> node) {
  sharedNode() = std::move(node);
  return sharedNode();
}

void VLThreeSortModel::encodeWithCoder(KeyedArchiver& coder) const {
  coder.encodeObject(name, "name_3");
  coder.encodeBool(isIntrest, "isIntrest");
  coder.encodeObject(parentFind_2Delegate, "parent");
  coder.encodeInteger(TypeOneID, "TypeOneID");
  coder.encodeInteger(TypeTowID, "typeTowID");
  coder.encodeInteger(TypeThreeID, "TypeThreeID");
  coder.encodeInteger(partSortId, "partSortId");
  coder.encodeBool(whetherToTop, "whetherToTop");
  coder.encodeInteger(newPartSortID, "newPartSortID");
}

void VLThreeSortModel::initWithCoder(KeyedUnarchiver& coder) {
  name = coder.decodeObjectForKey("name_3").toString();
  isIntrest = coder.decodeBoolForKey("isIntrest");
  parentFind_2Delegate = coder.decodeObjectOfClass<VLTwoSortModel>("parent");
  TypeOneID = coder.decodeIntegerForKey("TypeOneID");
  TypeTowID = coder.decodeIntegerForKey("typeTowID");
  TypeThreeID = coder.decodeIntegerForKey("TypeThreeID");
  partSortId = coder.decodeIntegerForKey("partSortId");
  whetherToTop = coder.decodeBoolForKey("whetherToTop");
  newPartSortID = coder.decodeIntegerForKey("newPartSortID");
}
