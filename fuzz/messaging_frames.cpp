// The messaging kit's reader of hub frames: any text must become one frame or nothing, and a message it reads
// must name a conversation type the kit knows and ids that are not empty.
#include "Kits/MessagingFrame.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto frame = MessagingFrame::read(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  if (frame && frame->kind == MessagingFrame::Kind::Message) {
    const MessagingMessage& message = frame->message;
    if (message.conversationType < 1 || message.conversationType > 8) __builtin_trap();
    if (message.targetId.isEmpty() || message.senderUserId.isEmpty() || frame->left < 0) __builtin_trap();
    (void)message.kind();
  }
  return 0;
}
