/*
 * Reads a category page's reply into article models and a description, replacing both on each
 * call.
 */
#include "VLSortDetailAllData.h"

#include "VLColumnModel.h"

#include "Foundation/JSON.h"

void VLSortDetailAllData::setDataWithDictionary(const QJsonObject& reply) {
  threeTypeAllArray_ = getModelArrWithThreeTypeArray(jsonArray(reply, u"result"));
  threeTypeDescriptionStr_ = jsonString(reply, u"description");
}

VLColumnItemList VLSortDetailAllData::getModelArrWithThreeTypeArray(const QJsonArray& array) {
  VLColumnItemList models;
  // Each entry appends one model, so order and count follow the array.
  for (const QJsonValue& item : array) models.append(VLColumnModel::arcticleModelWithDictionary(jsonObject(item)));
  return models;
}
