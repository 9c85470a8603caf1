#pragma once
// One reply to the logged-in user's comment, as the server lists it; absent keys read as "". The reply and the
// quoted comment arrive percent-escaped.

#include <QJsonObject>
#include <QString>
#include <memory>

class VLMyMessagReplyModel {
public:
  static std::shared_ptr<VLMyMessagReplyModel> messageReplyModelWithDictionary(const QJsonObject& dictionary);
  void initWithDictionary(const QJsonObject& dictionary);

  QString replyerName;
  QString replyerPhoto;
  QString replyerContent;
  QString replyerDate;
  QString comment;
  qint64 pageId = 0;
  qint64 commentId = 0;
};
