#pragma once
// A parsed page of the praise list: one record per element of "praiseList", in the server's order; a missing
// list is empty.

#include "VLMyMessagePraiseModel.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <memory>

class VLMyMessagePraiseAllData {
public:
  void setDataWithDictionary(const QJsonObject& reply);
  static QList<std::shared_ptr<VLMyMessagePraiseModel>> getModelArrWithMyMessagePraiseAllDataArray(
      const QJsonArray& rows);

  QList<std::shared_ptr<VLMyMessagePraiseModel>> myMessagePraiseAllDataArray;
};
