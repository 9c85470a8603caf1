#include "PictureReader.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Qt counts every pixel of a picture it allocates at four bytes, whatever the format: set before any thread runs,
// its limit lets through every picture the pixel bound does, and the working bound judges the rest.
const bool kQtLimitAgrees = [] {
  QImageReader::setAllocationLimit(int(PictureReader::kMaxPixels * 4 / (1024 * 1024)));
  return true;
}();

// Rows of the whole picture made smaller at a time: a band is converted to four bytes a pixel, never the whole.
constexpr int kBandRows = 256;

// Four bytes a pixel, with or without alpha as the picture has it.
QImage::Format fullColourFormat(const QImage& image) {
  return image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
}

QImage bandShrunk(const QImage& whole, const QSize& size) {
  QImage out(size, fullColourFormat(whole));
  if (out.isNull()) return {};
  const qint64 sourceRows = whole.height();
  const int step = std::max(1, int(kBandRows * qint64(size.height()) / sourceRows));
  for (int y = 0; y < size.height(); y += step) {
    const int next = std::min(size.height(), y + step);
    const int from = int(y * sourceRows / size.height());
    const int to = std::max(from + 1, int(next * sourceRows / size.height()));
    const QImage band = whole.copy(0, from, whole.width(), to - from)
                            .convertToFormat(out.format())
                            .scaled(size.width(), next - y, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (band.format() != out.format() || band.size() != QSize(size.width(), next - y)) return {};
    for (int row = 0; row < band.height(); ++row)
      std::memcpy(out.scanLine(y + row), band.constScanLine(row), size_t(out.bytesPerLine()));
  }
  return out;
}

// As Qt's reader turns what it reads: mirrored first, then a quarter turn clockwise.
QImage turned(const QImage& image, QImageIOHandler::Transformations turn) {
  if (turn == QImageIOHandler::TransformationNone || image.isNull()) return image;
  QImage result = image.mirrored(turn.testFlag(QImageIOHandler::TransformationMirror),
                                 turn.testFlag(QImageIOHandler::TransformationFlip));
  if (turn.testFlag(QImageIOHandler::TransformationRotate90)) result = result.transformed(QTransform().rotate(90));
  return result;
}

PictureReader::Stored decode(const QByteArray& bytes, const PictureHeader& header, const QByteArray& format,
                             const QSize& shown, const PictureReader::Bounds& bounds) {
  Q_UNUSED(kQtLimitAgrees);
  const QSize stored = header.size();
  if (stored.isEmpty() || header.pixels() > bounds.maxPixels || header.scanBlocks() > bounds.maxScanBlocks) return {};
  QBuffer buffer;
  buffer.setData(header.pixelBytes(bytes));
  if (!buffer.open(QIODevice::ReadOnly)) return {};
  QImageReader reader(&buffer);
  // A reader left to probe asks every image plugin, and loads them all.
  const QByteArray handler = format.isEmpty() ? header.handlerName() : format;
  if (handler.isEmpty()) {
    reader.setDecideFormatFromContent(true);
  } else {
    reader.setFormat(handler);
    reader.setAutoDetectImageFormat(false);
  }
  reader.setAutoTransform(false);
  const QImageIOHandler::Transformations turn = reader.transformation();
  // A quarter turn stands the stored picture on its side: the size shown is compared with the stored one turned.
  const bool sideways = turn.testFlag(QImageIOHandler::TransformationRotate90);
  const QSize decoded = PictureReader::decodedSize(stored, sideways ? shown.transposed() : shown);
  if (header.workingBytes(decoded) > bounds.maxWorkingBytes) return {};
  if (header.decodesScaled() && decoded != stored) reader.setScaledSize(decoded);
  QImage image = reader.read();
  // Qt makes a smaller copy of a picture of one bit a pixel in dithered black and white, whatever its two colours:
  // such a picture is given its colours whole, for whoever scales it later.
  if (image.depth() == 1) image = image.convertToFormat(fullColourFormat(image));
  if (!image.isNull() && image.size() != decoded) image = bandShrunk(image, decoded);
  return {image, turn};
}

}  // namespace

QImage PictureReader::read(const QByteArray& bytes, const QSize& shown) { return read(bytes, shown, Bounds{}); }

QImage PictureReader::read(const QByteArray& bytes, const QSize& shown, const Bounds& bounds) {
  const Stored stored = decode(bytes, PictureHeader(bytes), {}, shown, bounds);
  return turned(stored.pixels, stored.turn);
}

QImage PictureReader::read(const QByteArray& bytes, const PictureHeader& header, const QSize& shown) {
  const Stored stored = decode(bytes, header, {}, shown, Bounds{});
  return turned(stored.pixels, stored.turn);
}

QImage PictureReader::readFile(const QString& path, const QSize& shown) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return read(file.readAll(), shown);
}

PictureReader::Stored PictureReader::readStored(const QByteArray& bytes, const QByteArray& format) {
  return decode(bytes, PictureHeader(bytes), format, {}, Bounds{});
}

bool PictureReader::isAcceptable(const QSize& size) {
  return size.isValid() && !size.isEmpty() && qint64(size.width()) * size.height() <= kMaxPixels;
}

QSize PictureReader::decodedSize(const QSize& size, const QSize& shown) {
  if (size.isEmpty()) return size;
  const double width = size.width();
  const double height = size.height();
  double scale = 1.0;
  if (!shown.isEmpty()) scale = std::min(1.0, std::max(shown.width() / width, shown.height() / height));
  scale = std::min(scale, std::sqrt(double(kMaxDecodedPixels) / (width * height)));
  if (scale >= 1.0) return size;
  return QSize(std::max(1, int(std::ceil(width * scale))), std::max(1, int(std::ceil(height * scale))));
}
