#pragma once
// One praise of the logged-in user's comment, as the server lists it; absent keys read as "". The quoted
// comment arrives percent-escaped.

#include <QJsonObject>
#include <QString>
#include <memory>

class VLMyMessagePraiseModel {
public:
  static std::shared_ptr<VLMyMessagePraiseModel> messagePraiseModelWithDictionary(const QJsonObject& dictionary);
  void initWithDictionary(const QJsonObject& dictionary);

  QString praiserName;
  QString praiserPhoto;
  QString comment;
  QString date;
};
