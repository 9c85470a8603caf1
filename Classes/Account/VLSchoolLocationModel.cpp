/*
 * Fills a school model from one JSON dictionary. The static method creates the model and
 * initWithDictionary overwrites both fields, so nothing remains of earlier values.
 */
#include "VLSchoolLocationModel.h"

#include "Foundation/JSON.h"

std::shared_ptr<VLSchoolLocationModel> VLSchoolLocationModel::schoolLocationModelWithDictionary(
    const QJsonObject& dictionary) {
  auto model = std::make_shared<VLSchoolLocationModel>();
  model->initWithDictionary(dictionary);
  return model;
}

void VLSchoolLocationModel::initWithDictionary(const QJsonObject& dictionary) {
  schoolName = jsonString(dictionary, u"schoolName");
  schoolLocation = jsonString(dictionary, u"schoolLocation");
}
