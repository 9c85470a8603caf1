#pragma once
// One comment of an article, as the other-info reply and the comment pages carry it. Every field keeps the JSON
// value as received (a number or a text); an absent key gives the empty text. The author's id comes from
// "senderId" and is the receiver of a praise.

#include <QJsonObject>
#include <QJsonValue>
#include <memory>

class VLCommentModel {
public:
  VLCommentModel() = default;
  explicit VLCommentModel(const QJsonObject& dictionary) { initWithDictionary(dictionary); }
  static std::shared_ptr<VLCommentModel> commentModelWithDictionary(const QJsonObject& dictionary);

  void initWithDictionary(const QJsonObject& dictionary);

  // Percent-escaped UTF-8.
  QJsonValue comContent;
  QJsonValue userName;
  QJsonValue userPhoto;
  QJsonValue date;
  QJsonValue praiseNum;
  QJsonValue hasPraised;
  QJsonValue replyNum;
  QJsonValue commentId;
  QJsonValue receiverId;
  QJsonValue toComId;
};
