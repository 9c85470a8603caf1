#pragma once
// A parsed page of the reply list: one record per element of "replyList", in the server's order; a missing list
// is empty.

#include "VLMyMessagReplyModel.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <memory>

class VLMyMessageReplyAllData {
public:
  void setDataWithDictionary(const QJsonObject& reply);
  static QList<std::shared_ptr<VLMyMessagReplyModel>> getModelArrWithMyMessageReplyAllDataArray(const QJsonArray& rows);

  QList<std::shared_ptr<VLMyMessagReplyModel>> myMessageReplyAllDataArray;
};
