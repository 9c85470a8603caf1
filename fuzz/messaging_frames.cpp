// The messaging kit's reader of hub frames: any text must become frames (one object, or the good elements of an
// array of at most kMaxElements) or nothing, and a message it reads must name a conversation type the kit knows
// and ids that are not empty. The direct reader, whenever it takes a text, must read it exactly as Qt's parser
// does (an answer's numbers read from its text as from its object), the content it keeps as text must read back
// as the content, and the store's direct writing of a message's content must match Qt's writer.
#include "Kits/MessagingFrame.h"
#include "Kits/MessagingFrameReader.h"

#include <QJsonDocument>
#include <cstddef>
#include <cstdint>

namespace {

bool same(const MessagingMessage& a, const MessagingMessage& b) {
  return a.conversationType == b.conversationType && a.targetId == b.targetId && a.senderUserId == b.senderUserId &&
         a.messageId == b.messageId && a.objectName == b.objectName && a.content == b.content &&
         a.sentTime == b.sentTime && a.messageDirection == b.messageDirection;
}

bool same(const MessagingFrame& a, const MessagingFrame& b) {
  // The numbers first: read from the text while the object is not made yet.
  for (const char* name : {"messageId", "sentTime"}) {
    if (a.data.integer(QLatin1StringView(name)) != b.data.integer(QLatin1StringView(name))) return false;
  }
  return a.kind == b.kind && a.answerTo == b.answerTo && a.code == b.code && a.data == b.data &&
         same(a.message, b.message) && a.left == b.left && a.payload == b.payload &&
         a.pushId == b.pushId;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
  const auto frames = MessagingFrame::readAll(text);
  if (qsizetype(frames.size()) > MessagingFrame::kMaxElements) __builtin_trap();
  const auto single = MessagingFrame::read(text);
  if (single && frames.size() != 1) __builtin_trap();
  if (const auto direct = MessagingFrameReader::read(text)) {
    const auto parsed = MessagingFrame::readDocument(text);
    if (direct->size() != parsed.size()) __builtin_trap();
    for (std::size_t i = 0; i < parsed.size(); ++i) {
      if (!same((*direct)[i], parsed[i])) __builtin_trap();
    }
  }
  for (const MessagingFrame& frame : frames) {
    if (frame.kind != MessagingFrame::Kind::Message) continue;
    const MessagingMessage& message = frame.message;
    if (message.conversationType < 1 || message.conversationType > 8) __builtin_trap();
    if (message.targetId.isEmpty() || message.senderUserId.isEmpty() || frame.left < 0) __builtin_trap();
    (void)message.kind();
    // The content kept as it came is the store's copy: it must read back as the content read.
    if (!frame.contentJson.isEmpty() && QJsonDocument::fromJson(frame.contentJson).object() != message.content)
      __builtin_trap();
    // The store writes a content directly: it must be the text Qt's writer makes.
    if (MessagingFrame::compact(message.content) != QJsonDocument(message.content).toJson(QJsonDocument::Compact))
      __builtin_trap();
  }
  return 0;
}
