#pragma once
// One school of a school search reply: its name and where it is (each the empty string when the reply has none).

#include <QJsonObject>
#include <QString>
#include <memory>

class VLSchoolLocationModel {
public:
  static std::shared_ptr<VLSchoolLocationModel> schoolLocationModelWithDictionary(const QJsonObject& dictionary);
  void initWithDictionary(const QJsonObject& dictionary);

  QString schoolName;
  QString schoolLocation;
};
