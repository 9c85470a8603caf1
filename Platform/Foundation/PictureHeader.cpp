/*
 * Walks the raw bytes of a picture to learn its format, size and decoding cost without decoding
 * pixels. The constructor picks a reader by signature and that reader fills the fields; afterwards
 * the const methods derive memory, block counts and reduced bytes from them. For a JPEG the frame
 * has to come before its scans, since scans are counted over the components the frame declared.
 * For a PNG the chunk positions found in the walk are kept, so the picture can be reassembled
 * later from the same bytes.
 */
#include "PictureHeader.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr char kPngSignature[] = "\x89PNG\r\n\x1a\n";
// Given separately because the array also holds the literal's closing zero byte, which is not part
// of the signature.
constexpr qsizetype kPngSignatureLength = 8;
// A coefficient is 16 bits, 64 of them a block.
constexpr qint64 kCoefficientBlockBytes = 64 * 2;

// C4, C8 and CC sit inside the range of frame markers but do not start a frame: C4, for one,
// carries Huffman tables.
bool isFrameMarker(uchar marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool isProgressiveFrame(uchar marker) { return marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE; }

qint64 roundedUp(qint64 value, qint64 step) { return (value + step - 1) / step * step; }

qint64 ceilDivision(qint64 value, qint64 divisor) { return (value + divisor - 1) / divisor; }

// A PNG may claim 2^31 - 1 pixels each way, whose bytes overflow: such a claim costs "more than anything".
qint64 saturatedProduct(qint64 value, qint64 factor) {
  qint64 product = 0;
  return __builtin_mul_overflow(value, factor, &product) ? std::numeric_limits<qint64>::max() : product;
}

// The start of the marker that ends a scan's entropy-coded data: a 0xFF that is neither a stuffed zero nor a
// restart marker.
qsizetype scanEnd(const uchar* data, qsizetype at, qsizetype end) {
  while (at < end) {
    const void* found = std::memchr(data + at, 0xFF, size_t(end - at));
    if (!found) return end;
    at = static_cast<const uchar*>(found) - data;
    // A 0xFF as the last byte has no marker code after it, so it counts as the end of the data.
    if (at + 1 >= end) return end;
    const uchar next = data[at + 1];
    if (next != 0x00 && next != 0xFF && (next < 0xD0 || next > 0xD7)) return at;
    // Steps one byte, not two: in FF FF D9 the second 0xFF may itself begin the marker.
    ++at;
  }
  return end;
}

// The size a JPEG decoder draws for `decoded`: Qt asks libjpeg for the smallest of its eighths that covers it.
QSize jpegDrawnSize(const QSize& stored, const QSize& decoded) {
  if (decoded.isEmpty() || decoded == stored) return stored;
  // The smaller ratio is taken so that both sides are covered. 4000 x 3000 wanted at 1100 x 825
  // gives about 3.64, 8 / 3.64 rounds up to 3 eighths, and 1500 x 1125 is drawn.
  const double factor = std::min(double(stored.width()) / decoded.width(), double(stored.height()) / decoded.height());
  const int eighths = std::clamp(int(std::ceil(8.0 / factor)), 1, 8);
  return QSize(int(ceilDivision(qint64(stored.width()) * eighths, 8)),
               int(ceilDivision(qint64(stored.height()) * eighths, 8)));
}

}  // namespace

PictureHeader::PictureHeader(const QByteArray& bytes) {
  if (bytes.startsWith("\xFF\xD8")) readJpeg(bytes);
  else if (bytes.startsWith(QByteArrayView(kPngSignature, kPngSignatureLength))) readPng(bytes);
  else if (!bytes.isEmpty()) readOther(bytes);
  // Brings the ways of failing to one value, the invalid QSize, whichever reader ran.
  if (size_.isEmpty()) size_ = QSize();
}

void PictureHeader::readJpeg(const QByteArray& bytes) {
  format_ = Format::Jpeg;
  handlerName_ = QByteArrayLiteral("jpeg");
  const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
  const qsizetype end = bytes.size();
  qsizetype at = 2;
  while (at < end) {
    if (data[at] != 0xFF) {
      // Stray bytes between segments are skipped up to the next marker instead of ending the walk.
      at = scanEnd(data, at, end);
      continue;
    }
    while (at < end && data[at] == 0xFF) ++at;
    if (at >= end) break;
    const uchar marker = data[at++];
    if (marker == 0xD9) break;
    // These markers stand alone. Reading a length after them would take the following bytes for
    // one and lose the walk's place.
    if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
    if (at + 2 > end) break;
    // The length counts its own two bytes, hence the minimum of 2 and the `length - 2` handed on
    // as the content's size. A segment reaching past the end stops the walk, but scans counted
    // before it still stand.
    const qsizetype length = qFromBigEndian<quint16>(data + at);
    if (length < 2 || at + length > end) break;
    const uchar* segment = data + at + 2;
    if (isFrameMarker(marker)) {
      // A second frame is no picture a decoder reads.
      if (!components_.isEmpty() || !readFrame(segment, length - 2, marker)) {
        size_ = QSize();
        return;
      }
    } else if (marker == 0xDA) {
      if (components_.isEmpty()) break;
      countScan(segment, length - 2);
      // A scan's header length does not cover the compressed data behind it, so the next marker
      // has to be searched for.
      at = scanEnd(data, at + length, end);
      continue;
    }
    at += length;
  }
  // A frame with no blocks counted in a scan has nothing to draw, so the size it declared is
  // withdrawn.
  if (scanBlocks_ == 0) size_ = QSize();
}

bool PictureHeader::readFrame(const uchar* segment, qsizetype length, uchar marker) {
  if (length < 6) return false;
  const int height = qFromBigEndian<quint16>(segment + 1);
  const int width = qFromBigEndian<quint16>(segment + 3);
  const int count = segment[5];
  // Each component entry takes three bytes after the six fixed ones; checking this here keeps the
  // loop below inside the segment.
  if (count == 0 || length < 6 + 3 * count || width == 0 || height == 0) return false;
  int widest = 1;
  int tallest = 1;
  for (int i = 0; i < count; ++i) {
    const uchar* entry = segment + 6 + 3 * i;
    Component component{.id = entry[0], .horizontal = entry[1] >> 4, .vertical = entry[1] & 0x0F};
    if (component.horizontal < 1 || component.horizontal > 4 || component.vertical < 1 || component.vertical > 4)
      return false;
    widest = std::max(widest, component.horizontal);
    tallest = std::max(tallest, component.vertical);
    components_.append(component);
  }
  // Needs a second pass, as the largest sampling factors are known only after the first. For 100 x
  // 50 with factors 2x2, 1x1 and 1x1, the first component gets 13 x 7 blocks and the others 7 x 4.
  for (Component& component : components_) {
    component.columns = ceilDivision(qint64(width) * component.horizontal, 8LL * widest);
    component.rows = ceilDivision(qint64(height) * component.vertical, 8LL * tallest);
  }
  size_ = QSize(width, height);
  manyScans_ = isProgressiveFrame(marker);
  return true;
}

void PictureHeader::countScan(const uchar* segment, qsizetype length) {
  if (length < 1) return;
  // The count byte is capped by the two-byte entries that really fit, so the ids read below stay
  // within the segment.
  const int count = std::min<int>(segment[0], int((length - 1) / 2));
  // A first scan of some components only makes the decoder keep every component's coefficients as well.
  if (scanBlocks_ == 0 && count < components_.size()) manyScans_ = true;
  for (int i = 0; i < count; ++i) {
    const int id = segment[1 + 2 * i];
    for (const Component& component : components_) {
      // Adds up across scans: a component refined in five scans is counted five times, which is
      // the work the passes cost.
      if (component.id == id) scanBlocks_ += component.columns * component.rows;
    }
  }
}

void PictureHeader::readPng(const QByteArray& bytes) {
  format_ = Format::Png;
  handlerName_ = QByteArrayLiteral("png");
  const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
  const qsizetype end = bytes.size();
  qsizetype at = kPngSignatureLength;
  int colourType = -1;
  int depth = 0;
  bool transparency = false;
  // Twelve bytes is the smallest chunk: length, type and checksum with no content.
  while (at + 12 <= end) {
    const quint32 length = qFromBigEndian<quint32>(data + at);
    // Compared in 64 bits against what remains, so a huge claimed length cannot wrap round and
    // pass.
    if (length > 0x7FFFFFFFu || qint64(length) + 12 > end - at) break;
    const uchar* type = data + at + 4;
    const auto is = [type](const char* name) { return std::memcmp(type, name, 4) == 0; };
    const uchar* content = data + at + 8;
    if (at == kPngSignatureLength) {
      // Returning here leaves the size empty and no chunks recorded, so pixelBytes() hands the
      // input back unchanged.
      if (!is("IHDR") || length < 13) return;
      const quint32 width = qFromBigEndian<quint32>(content);
      const quint32 height = qFromBigEndian<quint32>(content + 4);
      if (width == 0 || height == 0 || width > 0x7FFFFFFFu || height > 0x7FFFFFFFu) return;
      size_ = QSize(int(width), int(height));
      depth = content[8];
      colourType = content[9];
    }
    const bool pixels = is("IHDR") || is("PLTE") || is("tRNS") || is("IDAT") || is("IEND");
    // The span covers the whole chunk with its length, type and checksum, so it can be copied
    // without recomputing anything.
    if (pixels) pixelChunks_.append({at, qsizetype(length) + 12});
    else onlyPixelChunks_ = false;
    transparency = transparency || is("tRNS");
    at += qsizetype(length) + 12;
    if (is("IEND")) break;
  }
  // Bytes after IEND, or a chunk cut short, were not recorded, so the input can no longer be
  // passed on as it is.
  if (at < end) onlyPixelChunks_ = false;
  // Qt keeps palette and grey pictures at a byte a pixel (two at 16 bits), the rest at four (eight at 16 bits).
  const bool narrow = colourType == 3 || (colourType == 0 && !transparency);
  bytesPerPixel_ = (narrow ? 1 : 4) * (depth == 16 ? 2 : 1);
}

void PictureHeader::readOther(const QByteArray& bytes) {
  QBuffer buffer;
  buffer.setData(bytes);
  if (!buffer.open(QIODevice::ReadOnly)) return;
  QImageReader reader(&buffer);
  if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a")) {
    // Naming the handler and turning detection off keeps Qt from probing its other image plugins
    // for a GIF.
    reader.setFormat("gif");
    reader.setAutoDetectImageFormat(false);
  } else {
    reader.setDecideFormatFromContent(true);
  }
  const QSize size = reader.size();
  if (size.isValid() && !size.isEmpty()) {
    format_ = Format::Other;
    handlerName_ = reader.format();
    size_ = size;
  }
}

qint64 PictureHeader::workingBytes(const QSize& decoded) const {
  if (size_.isEmpty()) return 0;
  // Decoded at its own size, the result is the whole picture and nothing is held beside it.
  if (format_ != Format::Jpeg) return decoded == size_ ? 0 : saturatedProduct(pixels(), bytesPerPixel_);
  qint64 bytes = 0;
  if (manyScans_) {
    // Buffers are padded to whole sampling groups: 13 x 7 blocks at 2x2 become 14 x 8, or 112
    // blocks of 128 bytes.
    for (const Component& component : components_)
      bytes += roundedUp(component.columns, component.horizontal) * roundedUp(component.rows, component.vertical) *
               kCoefficientBlockBytes;
  }
  const QSize drawn = jpegDrawnSize(size_, decoded);
  // When libjpeg cannot hit the wanted size, the picture it draws exists beside the final one, at
  // four bytes a pixel.
  if (drawn != decoded) bytes += qint64(drawn.width()) * drawn.height() * 4;
  return bytes;
}

qint64 PictureHeader::scanBlocks() const {
  if (format_ == Format::Jpeg) return scanBlocks_;
  return ceilDivision(pixels(), 64);
}

// `bytes` must be the same data the constructor was given, because the recorded spans are offsets
// into it.
QByteArray PictureHeader::pixelBytes(const QByteArray& bytes) const {
  if (format_ != Format::Png || onlyPixelChunks_) return bytes;
  QByteArray kept(kPngSignature, kPngSignatureLength);
  for (const Span& span : pixelChunks_) kept.append(bytes.constData() + span.from, span.length);
  return kept;
}
