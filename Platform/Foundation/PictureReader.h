#pragma once
// Pictures from outside (downloads, messages, the album, files in the sandbox) decoded within bounds. Any thread;
// the caller chooses which, and a picture that may be large is read off the main thread.
// - A picture whose header gives more than kMaxPixels, or gives no size, is refused before a pixel is decoded.
// - One larger than the size it is shown at is decoded at about that size (QImageReader::setScaledSize, with which
//   a JPEG is decoded small from the start), covering it in its own proportions; never enlarged, and never over
//   kMaxDecodedPixels however it is shown.
// Orientation follows the reader: the size shown is the upright picture's, the reader's transformation turns it.

#include <QByteArray>
#include <QImage>
#include <QSize>

class QImageReader;

class PictureReader {
public:
  // 64 megapixels: a phone's largest photographs, which its camera takes at 48 to 50.
  static constexpr qint64 kMaxPixels = qint64(8192) * 8192;
  // 16 megapixels, 64 MiB of decoded pixels, for a long strip shown across a narrow view.
  static constexpr qint64 kMaxDecodedPixels = qint64(4096) * 4096;

  PictureReader() = delete;

  // Null when refused or unreadable. An empty `shown` bounds the picture by kMaxDecodedPixels alone. The
  // picture's orientation is applied.
  static QImage read(const QByteArray& bytes, const QSize& shown = {});
  // The same with a reader the caller set up (its device or file, format and transformation); reads it once.
  static QImage read(QImageReader& reader, const QSize& shown = {});
  // Whether a picture of this size (from its header) may be decoded at all.
  static bool isAcceptable(const QSize& size);
  // The size a picture stored at `size` is decoded at for `shown` (in the same orientation), device pixels.
  static QSize decodedSize(const QSize& size, const QSize& shown);
};
