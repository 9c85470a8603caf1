/*
 * Builds one reply from a JSON object, both for rows of the server's list and for the row the
 * reply screen makes after posting.
 */
#include "VLReplyModel.h"

#include "Foundation/JSON.h"

std::shared_ptr<VLReplyModel> VLReplyModel::replyModelWithDictionary(const QJsonObject& dictionary) {
  auto reply = std::make_shared<VLReplyModel>();
  reply->replyerName = jsonString(dictionary, u"replyerName");
  reply->replyerPhoto = jsonString(dictionary, u"replyerPhoto");
  reply->replyContent = jsonString(dictionary, u"replyContent");
  reply->replyDate = jsonString(dictionary, u"replyDate");
  return reply;
}
