/*
 * Archives and restores a second-level category together with its third-level nodes. The keys on
 * both sides must stay in step.
 */
#include "VLTwoSortModel.h"

#include "VLThreeSortModel.h"

#include "Foundation/KeyedArchiver.h"
#include "Foundation/KeyedUnarchiver.h"

static const KeyedUnarchiver::Registration<VLTwoSortModel> twoSortRegistration(QStringLiteral("VLTwoSortModel"));

void VLTwoSortModel::encodeWithCoder(KeyedArchiver& coder) const {
  // A child whose parent is this group encodes the group in turn, so the object graph given to the
  // coder is cyclic: group, child, group.
  coder.encodeObject(std::vector(subArray.begin(), subArray.end()), "array");
  coder.encodeObject(name, "name");
  coder.encodeInteger(TypeTowID, "TypeTowID");
  coder.encodeInteger(typeOneInteger, "typeOneInteger");
  coder.encodeObject(typeTwoColorStr, "typeTwoColorStr");
  coder.encodeObject(typeThreeColorStr, "typeThreeColorStr");
}

void VLTwoSortModel::initWithCoder(KeyedUnarchiver& coder) {
  const auto nodes = coder.decodeObjectForKey("array").toObjectList<VLThreeSortModel>();
  // The decoder yields its own list type, so the nodes are copied into a QList in archived order.
  subArray = QList<std::shared_ptr<VLThreeSortModel>>(nodes.begin(), nodes.end());
  name = coder.decodeObjectForKey("name").toString();
  TypeTowID = coder.decodeIntegerForKey("TypeTowID");
  typeOneInteger = coder.decodeIntegerForKey("typeOneInteger");
  typeTwoColorStr = coder.decodeObjectForKey("typeTwoColorStr").toString();
  typeThreeColorStr = coder.decodeObjectForKey("typeThreeColorStr").toString();
}
