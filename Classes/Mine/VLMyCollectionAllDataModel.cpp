#include "VLMyCollectionAllDataModel.h"

#include "Foundation/JSON.h"
#include "Other/VLCheckedNumber.h"
#include "Other/VLMyCollectionDataModel.h"

void VLMyCollectionAllDataModel::setDataWithDictionary(const QJsonObject& reply) {
  collectArray = getModelArrWithArray(jsonArray(reply, u"collectList"));
  allcount = VLCheckedNumber::count32(jsonDouble(reply, u"count"));
  secondTypeArray = getModelArrWithArray(jsonArray(reply, u"secondCollectList"));
}

VLMyCollectionAllDataModel::ItemList VLMyCollectionAllDataModel::getModelArrWithArray(const QJsonArray& rows) {
  ItemList items;
  for (const QJsonValue& row : rows)
    items.append(VLMyCollectionDataModel::arcticleModelWithDictionary(jsonObject(row)));
  return items;
}
