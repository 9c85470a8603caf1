// Pictures from outside (downloads, messages, posts and portraits sent to the content server) as the header reader
// and the bounded reader see them: any bytes must give a size or none within bounded time and memory, the bytes
// kept for decoding must say the same of the picture and be no more than were sent, and what is decoded must stay
// within the bounds it was read under.
#include "Foundation/PictureHeader.h"
#include "Foundation/PictureReader.h"

#include <QByteArray>
#include <QSize>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Small, so that a picture the header lets through decodes in a moment.
constexpr PictureReader::Bounds kBounds{256 * 256, 4 * 1024 * 1024, 64 * 1024};

void require(bool holds) {
  if (!holds) std::abort();
}

void checkHeader(const QByteArray& bytes) {
  const PictureHeader header(bytes);
  require(header.pixels() >= 0 && header.scanBlocks() >= 0);
  require(header.workingBytes(header.size()) >= 0 && header.workingBytes(QSize(64, 64)) >= 0);
  const QByteArray kept = header.pixelBytes(bytes);
  require(kept.size() <= bytes.size());
  const PictureHeader again(kept);
  require(again.format() == header.format() && again.size() == header.size());
}

void checkRead(const QByteArray& bytes) {
  for (const QSize& shown : {QSize(), QSize(32, 32)}) {
    const QImage read = PictureReader::read(bytes, shown, kBounds);
    require(read.isNull() || qint64(read.width()) * read.height() <= kBounds.maxPixels);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  checkHeader(bytes);
  checkRead(bytes);
  return 0;
}
