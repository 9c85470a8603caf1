/*
 * Reads the reply-list answer in one pass, building each reply with VLReplyModel's own reader, so
 * that field rules stay in one place.
 */
#include "VLReplyAllData.h"

#include "Foundation/JSON.h"

#include <QJsonArray>

VLReplyAllData VLReplyAllData::replyAllDataWithDictionary(const QJsonObject& dictionary) {
  VLReplyAllData data;
  for (const QJsonValue& item : jsonArray(dictionary, u"comReplyList")) {
    if (item.isObject()) data.comReplyList.push_back(VLReplyModel::replyModelWithDictionary(item.toObject()));
  }
  // Stored as sent, not worked out from the list's length.
  data.hasComReply = jsonInteger(dictionary, u"hasComReply");
  return data;
}
