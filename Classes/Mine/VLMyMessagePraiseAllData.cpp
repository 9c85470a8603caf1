/*
 * Turns the "praiseList" array of a reply into praise records. Each call replaces the records of
 * the page before, so the caller has to gather pages itself.
 */
#include "VLMyMessagePraiseAllData.h"

#include "Foundation/JSON.h"

void VLMyMessagePraiseAllData::setDataWithDictionary(const QJsonObject& reply) {
  myMessagePraiseAllDataArray = getModelArrWithMyMessagePraiseAllDataArray(jsonArray(reply, u"praiseList"));
}

QList<std::shared_ptr<VLMyMessagePraiseModel>> VLMyMessagePraiseAllData::getModelArrWithMyMessagePraiseAllDataArray(
    const QJsonArray& rows) {
  QList<std::shared_ptr<VLMyMessagePraiseModel>> records;
  for (const QJsonValue& row : rows)
    records.append(VLMyMessagePraiseModel::messagePraiseModelWithDictionary(jsonObject(row)));
  return records;
}
