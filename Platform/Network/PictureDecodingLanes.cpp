/*
 * Queues a picture as one light operation, which either decodes it there or passes it on to the
 * heavy queue.
 */
#include "PictureDecodingLanes.h"

#include <utility>

void PictureDecodingLanes::add(std::function<QByteArray()> read,
                               std::function<void(const QByteArray&, const PictureHeader&)> decode) {
  light_.addOperationWithBlock([heavy = &heavy_, read = std::move(read), decode = std::move(decode)] {
    const QByteArray bytes = read();
    const PictureHeader header(bytes);
    if (!isHeavy(header)) {
      decode(bytes, header);
      return;
    }
    // The bytes and header are captured by value, so the picture is not read twice.
    heavy->addOperationWithBlock([bytes, header, decode] { decode(bytes, header); });
  });
}
