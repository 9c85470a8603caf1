/*
 * Turns a server reply into collection models, one for each row that VLListBound::rows lets
 * through, in the same order. Both lists go through the same static conversion, which keeps no
 * state and can be called on its own.
 */
#include "VLMyCollectionAllDataModel.h"

#include "Foundation/JSON.h"
#include "Other/VLListBound.h"
#include "Other/VLMyCollectionDataModel.h"
#include "Other/VLServerNumber.h"

void VLMyCollectionAllDataModel::setDataWithDictionary(const QJsonObject& reply) {
  collectArray = getModelArrWithArray(VLListBound::rows(jsonArray(reply, u"collectList")));
  allcount = VLServerNumber::count<qint32>(jsonDouble(reply, u"count"));
  secondTypeArray = getModelArrWithArray(VLListBound::rows(jsonArray(reply, u"secondCollectList")));
}

VLMyCollectionAllDataModel::ItemList VLMyCollectionAllDataModel::getModelArrWithArray(const QJsonArray& rows) {
  ItemList items;
  for (const QJsonValue& row : rows)
    items.append(VLMyCollectionDataModel::arcticleModelWithDictionary(jsonObject(row)));
  return items;
}
