#pragma once
// One reply to a comment, as the reply list carries it. Every field is text; an absent or null key gives the
// empty text. `replyContent` is percent-escaped UTF-8.

#include <QJsonObject>
#include <QString>
#include <memory>

class VLReplyModel {
public:
  static std::shared_ptr<VLReplyModel> replyModelWithDictionary(const QJsonObject& dictionary);

  QString replyerName;
  QString replyerPhoto;
  QString replyContent;
  QString replyDate;
};
