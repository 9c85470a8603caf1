// The chat's readers of the contacts server's replies: any bytes, read as the contacts clients read a reply (the
// code convention, user cards with contact fields, group cards, friendship statuses), must give records or
// nothing, never a crash or undefined behaviour.
#include "Chat/ZelReplyReader.h"

#include <QJsonDocument>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QJsonDocument document =
      QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
  const QJsonValue reply = document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
  (void)ZelReplyReader::isSuccess(reply);
  const QJsonValue result = ZelReplyReader::result(reply);
  (void)ZelReplyReader::userCards(result, true);
  (void)ZelReplyReader::groupCards(result, true);
  (void)ZelReplyReader::userCard(result);
  (void)ZelReplyReader::groupCard(result);
  for (const QJsonValue& entry : result.toArray()) {
    if (entry.isObject()) (void)ZelReplyReader::isConfirmedFriend(entry.toObject());
  }
  return 0;
}
