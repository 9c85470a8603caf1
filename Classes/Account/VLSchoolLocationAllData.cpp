/*
 * Turns a search reply into school models; each call replaces the previous list instead of adding
 * to it.
 */
#include "VLSchoolLocationAllData.h"

#include "VLSchoolLocationModel.h"

#include "Foundation/JSON.h"

void VLSchoolLocationAllData::setDataWithDictionary(const QJsonObject& dictionary) {
  schoolSelectArray = getModelArrWithSchoolLocationAllDataArray(jsonArray(dictionary, u"searchSchoolResult"));
}

VLSchoolLocationAllData::Schools VLSchoolLocationAllData::getModelArrWithSchoolLocationAllDataArray(
    const QJsonArray& array) {
  Schools schools;
  for (const QJsonValue& element : array) {
    // A skipped element leaves no null entry, so callers can use every pointer in the list.
    if (element.isObject())
      schools.append(VLSchoolLocationModel::schoolLocationModelWithDictionary(element.toObject()));
  }
  return schools;
}
