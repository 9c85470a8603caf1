/*
 * Archives and restores a third-level category and keeps the one shared node. Encoding and
 * decoding mirror each other key by key, so a key changed on one side must change on the other.
 * Both shared accessors work on a single function-local static that pairs the node with a strong
 * reference to its parent.
 */
#include "VLThreeSortModel.h"

#include "VLTwoSortModel.h"

#include "Foundation/KeyedArchiver.h"
#include "Foundation/KeyedUnarchiver.h"

static const KeyedUnarchiver::Registration<VLThreeSortModel> threeSortRegistration(QStringLiteral("VLThreeSortModel"));

namespace {

// The shared node and the parent it keeps alive: nothing else holds the parent of a node restored on its own.
struct SharedNode {
  std::shared_ptr<VLThreeSortModel> node;
  std::shared_ptr<VLTwoSortModel> parent;
};

SharedNode& sharedNode() {
  static SharedNode shared;
  return shared;
}

}  // namespace

std::shared_ptr<VLThreeSortModel> VLThreeSortModel::shareInstance() {
  if (!sharedNode().node) sharedNode().node = std::make_shared<VLThreeSortModel>();
  return sharedNode().node;
}

std::shared_ptr<VLThreeSortModel> VLThreeSortModel::newinstanceWith(std::shared_ptr<VLThreeSortModel> node) {
  // The parent is locked before the next line moves `node` away, since afterwards `node` is null
  // and could not be asked. A null node or an expired parent clears the kept parent, and after a
  // null node the next shareInstance() creates a blank one.
  sharedNode().parent = node ? node->parentFind_2Delegate.lock() : nullptr;
  sharedNode().node = std::move(node);
  return sharedNode().node;
}

void VLThreeSortModel::encodeWithCoder(KeyedArchiver& coder) const {
  coder.encodeObject(name, "name_3");
  coder.encodeBool(isIntrest, "isIntrest");
  coder.encodeObject(parentFind_2Delegate.lock(), "parent");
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
  // Only a weak reference is stored, so newinstanceWith() has to take its strong one while the
  // decoded parent is still held elsewhere.
  parentFind_2Delegate = coder.decodeObjectOfClass<VLTwoSortModel>("parent");
  TypeOneID = coder.decodeIntegerForKey("TypeOneID");
  TypeTowID = coder.decodeIntegerForKey("typeTowID");
  TypeThreeID = coder.decodeIntegerForKey("TypeThreeID");
  partSortId = coder.decodeIntegerForKey("partSortId");
  whetherToTop = coder.decodeBoolForKey("whetherToTop");
  newPartSortID = coder.decodeIntegerForKey("newPartSortID");
}
