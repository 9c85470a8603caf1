// The hub's direct reader of request frames: whenever it takes a text, Qt's parser must read the same frame (one
// object, or an array of 1 to kMaxFrameElements objects), each element left to that parser must be the element
// Qt read in the whole frame, and each send read directly must have the arguments the hub reads from Qt's object
// of it (the sender's own id for the message among them), its content's text reading as that object's content,
// inside the relayed message's event too.
#include "MessagingHub.h"
#include "MessagingRequestReader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <cstddef>
#include <cstdint>

namespace {

QJsonObject parsed(QByteArrayView text) {
  return QJsonDocument::fromJson(QByteArray::fromRawData(text.data(), text.size())).object();
}

bool sameSend(const MessagingSendRequest& direct, const QJsonObject& element) {
  const MessagingSendRequest qt = MessagingHub::sendRequestFrom(element);
  const MessagingRelayedMessage& a = direct.message;
  const MessagingRelayedMessage& b = qt.message;
  if (a.type != b.type || a.targetId != b.targetId || a.objectName != b.objectName ||
      direct.textLength != qt.textLength || direct.pictureLength != qt.pictureLength ||
      direct.clientMessageId != qt.clientMessageId ||
      MessagingHub::acceptable(direct) != MessagingHub::acceptable(qt))
    return false;
  if (a.toJson() != b.toJson()) return false;
  return parsed(a.event(0)).value(u"message")[u"content"] == QJsonValue(b.contentObject);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
  const auto requests = MessagingRequestReader::read(text);
  if (!requests) return 0;
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(text, &error);
  if (error.error != QJsonParseError::NoError) __builtin_trap();
  QJsonArray elements;
  if (document.isArray()) elements = document.array();
  else if (document.isObject()) elements.append(document.object());
  else __builtin_trap();
  if (elements.isEmpty() || elements.size() > MessagingHub::kMaxFrameElements) __builtin_trap();
  if (qsizetype(requests->size()) != elements.size()) __builtin_trap();
  for (qsizetype i = 0; i < elements.size(); ++i) {
    const MessagingRequestReader::Request& request = (*requests)[std::size_t(i)];
    if (!elements[i].isObject()) __builtin_trap();
    const QJsonObject element = elements[i].toObject();
    if (parsed(request.text) != element) __builtin_trap();
    if (!request.send) continue;
    if (element.value(u"op").toString() != u"send" || double(request.id) != element.value(u"id").toDouble())
      __builtin_trap();
    if (!sameSend(*request.send, element)) __builtin_trap();
  }
  return 0;
}
