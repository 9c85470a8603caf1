// The messaging kit's reader of hub frames: any text must become frames (one object, or the good elements of an
// array of at most kMaxElements) or nothing, and a message it reads must name a conversation type the kit knows
// and ids that are not empty.
#include "Kits/MessagingFrame.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
  const auto frames = MessagingFrame::readAll(text);
  if (qsizetype(frames.size()) > MessagingFrame::kMaxElements) __builtin_trap();
  const auto single = MessagingFrame::read(text);
  if (single && frames.size() != 1) __builtin_trap();
  for (const MessagingFrame& frame : frames) {
    if (frame.kind != MessagingFrame::Kind::Message) continue;
    const MessagingMessage& message = frame.message;
    if (message.conversationType < 1 || message.conversationType > 8) __builtin_trap();
    if (message.targetId.isEmpty() || message.senderUserId.isEmpty() || frame.left < 0) __builtin_trap();
    (void)message.kind();
  }
  return 0;
}
