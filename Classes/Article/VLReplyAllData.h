#pragma once
// The reply list's answer: the replies in the server's order (elements that are not objects are left out) and
// its "hasComReply" flag.

#include "VLReplyModel.h"

#include <QJsonObject>
#include <memory>
#include <vector>

class VLReplyAllData {
public:
  static VLReplyAllData replyAllDataWithDictionary(const QJsonObject& dictionary);

  std::vector<std::shared_ptr<VLReplyModel>> comReplyList;
  qint64 hasComReply = 0;
};
