/*
 * Copies one reply from the server's JSON into a plain record. The maker allocates the record and
 * initWithDictionary assigns every field, so filling it again leaves nothing of the old reply.
 */
#include "VLMyMessagReplyModel.h"

#include "Foundation/JSON.h"

std::shared_ptr<VLMyMessagReplyModel> VLMyMessagReplyModel::messageReplyModelWithDictionary(
    const QJsonObject& dictionary) {
  auto model = std::make_shared<VLMyMessagReplyModel>();
  model->initWithDictionary(dictionary);
  return model;
}

void VLMyMessagReplyModel::initWithDictionary(const QJsonObject& dictionary) {
  replyerName = jsonString(dictionary, u"replyerName");
  replyerPhoto = jsonString(dictionary, u"replyerPhoto");
  // The key is "replyContent", without the "er" of the field's name.
  replyerContent = jsonString(dictionary, u"replyContent");
  replyerDate = jsonString(dictionary, u"date");
  comment = jsonString(dictionary, u"comment");
  pageId = jsonInteger(dictionary, u"pageId");
  // Sent as text or as a number.
  const QJsonValue id = dictionary.value(QStringLiteral("commentId"));
  // Text "42" gives 42; text that is not a number gives 0.
  commentId = id.isString() ? id.toString().toLongLong() : jsonInteger(id);
}
