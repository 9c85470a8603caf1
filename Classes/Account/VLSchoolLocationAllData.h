#pragma once
// Parses a school search reply: the schools of its "searchSchoolResult", in the reply's order. A reply without
// that array, or with anything else there, gives no schools; elements that are no dictionary are skipped.

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <memory>

class VLSchoolLocationModel;

class VLSchoolLocationAllData {
public:
  using Schools = QList<std::shared_ptr<VLSchoolLocationModel>>;

  void setDataWithDictionary(const QJsonObject& dictionary);
  static Schools getModelArrWithSchoolLocationAllDataArray(const QJsonArray& array);

  Schools schoolSelectArray;
};
