/*
 * Fills a comment from one reply dictionary, passing each key through the same valueOrEmpty
 * lookup. A call assigns all ten fields, so initWithDictionary can also refill an existing comment
 * without leaving old values behind.
 */
#include "VLCommentModel.h"

#include "VLWebviewOtherInfoModel.h"

std::shared_ptr<VLCommentModel> VLCommentModel::commentModelWithDictionary(const QJsonObject& dictionary) {
  return std::make_shared<VLCommentModel>(dictionary);
}

void VLCommentModel::initWithDictionary(const QJsonObject& dictionary) {
  const auto value = [&](const char* key) { return VLWebviewOtherInfoModel::valueOrEmpty(dictionary, key); };
  comContent = value("comContent");
  userName = value("userName");
  userPhoto = value("userPhoto");
  date = value("date");
  praiseNum = value("praiseNum");
  hasPraised = value("hasPraised");
  replyNum = value("replyNum");
  commentId = value("commentId");
  receiverId = value("senderId");
  toComId = value("toComId");
}
