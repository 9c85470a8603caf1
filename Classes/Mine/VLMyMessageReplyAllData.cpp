/*
 * Turns the "replyList" array of a reply into reply records. Each call replaces the records of the
 * page before; joining pages is left to the caller.
 */
#include "VLMyMessageReplyAllData.h"

#include "Foundation/JSON.h"

void VLMyMessageReplyAllData::setDataWithDictionary(const QJsonObject& reply) {
  myMessageReplyAllDataArray = getModelArrWithMyMessageReplyAllDataArray(jsonArray(reply, u"replyList"));
}

QList<std::shared_ptr<VLMyMessagReplyModel>> VLMyMessageReplyAllData::getModelArrWithMyMessageReplyAllDataArray(
    const QJsonArray& rows) {
  QList<std::shared_ptr<VLMyMessagReplyModel>> records;
  for (const QJsonValue& row : rows)
    records.append(VLMyMessagReplyModel::messageReplyModelWithDictionary(jsonObject(row)));
  return records;
}
