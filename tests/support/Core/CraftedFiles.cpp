/*
 * Builds property lists, JPEGs and PNGs in memory whose nesting, repetition, claimed dimensions or
 * contents are chosen by the caller. Binary property lists are put together by hand: encoders make
 * the bytes of single objects, and one function lays them out and adds the offset table and
 * trailer, so an object's index in the vector is the number others refer to it by. Pictures begin
 * as output of Qt's image writers, and some then have bytes patched, repeated or inserted at
 * segment or chunk boundaries. No state is kept between calls.
 */
#include "CraftedFiles.h"

#include <QBuffer>
#include <QImageWriter>
#include <QRandomGenerator>

#include "Foundation/PlistHandle.h"

namespace {

// Writes the most significant byte first and keeps only the lowest `size` bytes: 0x0102 in four
// bytes becomes 00 00 01 02.
void appendBigEndian(QByteArray& out, uint64_t value, int size) {
  for (int i = size - 1; i >= 0; --i) out.append(char((value >> (8 * i)) & 0xff));
}

// The marker of a collection or string with its count, the count in a following integer past 14.
QByteArray markerWithCount(uchar type, uint64_t count) {
  QByteArray out;
  // The low four bits hold the count, with 15 reserved to say that an integer follows: an array of
  // 3 starts A3, one of 20 starts AF 13 and then eight bytes ending in 14.
  if (count < 15) {
    out.append(char((type << 4) | count));
  } else {
    out.append(char((type << 4) | 0x0f));
    out.append(char(0x13));  // an eight-byte integer
    appendBigEndian(out, count, 8);
  }
  return out;
}

// Element and class are indexes into the archive's "$objects", and the class is fixed at 1, so the
// caller must put the class dictionary there. The nodes made here belong to the returned
// dictionary.
plist_t archiveArray(uint64_t element, int copies) {
  plist_t array = plist_new_dict();
  plist_t refs = plist_new_array();
  for (int i = 0; i < copies; ++i) plist_array_append_item(refs, plist_new_uid(element));
  plist_dict_set_item(array, "NS.objects", refs);
  plist_dict_set_item(array, "$class", plist_new_uid(1));
  return array;
}

// The spans of a JPEG's marker segments, each scan with its entropy-coded data, up to its end marker.
struct JpegSegment {
  uchar marker = 0;
  // Both are offsets into the whole file: `from` is at the marker's 0xFF, `to` one past the
  // segment's last byte.
  qsizetype from = 0;
  qsizetype to = 0;
};

std::vector<JpegSegment> jpegSegments(const QByteArray& jpeg) {
  std::vector<JpegSegment> segments;
  const auto byte = [&jpeg](qsizetype at) { return uchar(jpeg.at(at)); };
  qsizetype at = 2;
  while (at + 2 <= jpeg.size()) {
    const uchar marker = byte(at + 1);
    // The end marker has no length field, so it must be caught before a length is read.
    if (marker == 0xD9) {
      segments.push_back({marker, at, at + 2});
      break;
    }
    if (at + 4 > jpeg.size()) break;
    // The stored length counts its own two bytes but not the marker: 00 11 means 17, and the next
    // segment starts 19 bytes on.
    qsizetype to = at + 2 + (byte(at + 2) << 8 | byte(at + 3));
    // A scan's length covers only its header. Its data runs to the next real marker, passing over
    // FF 00 (a data byte of FF) and the restart markers D0 to D7.
    if (marker == 0xDA) {
      while (to + 1 < jpeg.size() &&
             !(byte(to) == 0xFF && byte(to + 1) != 0 && (byte(to + 1) < 0xD0 || byte(to + 1) > 0xD7)))
        ++to;
    }
    segments.push_back({marker, at, to});
    at = to;
  }
  return segments;
}

QByteArray plainJpeg(const QSize& size, bool progressive) {
  QImage plain(size, QImage::Format_RGB32);
  plain.fill(QColor(120, 80, 200));
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpeg");
  writer.setProgressiveScanWrite(progressive);
  writer.setQuality(80);
  writer.write(plain);
  return jpeg;
}

quint32 crc32(const QByteArray& bytes) {
  quint32 crc = 0xFFFFFFFFu;
  for (const char byte : bytes) {
    crc ^= uchar(byte);
    // Subtracting the low bit from zero gives all ones or all zeros, so the polynomial is applied
    // just when the bit shifted out is 1.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

QByteArray pngChunk(const QByteArray& type, const QByteArray& content) {
  QByteArray chunk;
  appendBigEndian(chunk, quint64(content.size()), 4);
  chunk += type + content;
  // The checksum covers type and content but not the length, while the length above counts the
  // content alone.
  appendBigEndian(chunk, crc32(type + content), 4);
  return chunk;
}

}  // namespace

QByteArray CraftedFiles::deepXml(int depth) {
  QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">";
  for (int i = 0; i < depth; ++i) xml += "<array>";
  xml += "<string/>";
  for (int i = 0; i < depth; ++i) xml += "</array>";
  return xml + "</plist>\n";
}

QByteArray CraftedFiles::binary(const std::vector<QByteArray>& objects, uint64_t top) {
  QByteArray out = "bplist00";
  std::vector<uint64_t> offsets;
  for (const QByteArray& object : objects) {
    // Offsets count from the start of the file, header included, so the first object is at 8.
    offsets.push_back(uint64_t(out.size()));
    out += object;
  }
  const uint64_t tableOffset = uint64_t(out.size());
  for (uint64_t offset : offsets) appendBigEndian(out, offset, 4);
  // The trailer must be exactly 32 bytes, since readers find it from the file's end: six unused,
  // two sizes, three eight-byte numbers. The sizes must match the four-byte offsets above and
  // binaryArray's two-byte references.
  out.append(QByteArray(6, '\0'));
  out.append(char(4));  // offset size
  out.append(char(2));  // reference size
  appendBigEndian(out, objects.size(), 8);
  appendBigEndian(out, top, 8);
  appendBigEndian(out, tableOffset, 8);
  return out;
}

QByteArray CraftedFiles::binaryArray(const std::vector<uint16_t>& refs) {
  QByteArray out = markerWithCount(0xA, refs.size());
  for (uint16_t ref : refs) appendBigEndian(out, ref, 2);
  return out;
}

QByteArray CraftedFiles::binaryString(const QByteArray& ascii) {
  return markerWithCount(0x5, uint64_t(ascii.size())) + ascii;
}

QByteArray CraftedFiles::deepBinary(int depth) {
  std::vector<QByteArray> objects;
  // Array i refers to object i + 1, and the last one to the string at index `depth`. References
  // have 16 bits, so `depth` must not exceed 65535.
  for (int i = 0; i < depth; ++i) objects.push_back(binaryArray({uint16_t(i + 1)}));
  objects.push_back(binaryString(QByteArray()));
  return binary(objects);
}

QByteArray CraftedFiles::expandingBinary(int levels, int copies) {
  std::vector<QByteArray> objects;
  // With 3 levels and 10 copies, each array takes 21 bytes, 63 in all, yet they expand to 1000
  // strings.
  for (int i = 0; i < levels; ++i)
    objects.push_back(binaryArray(std::vector<uint16_t>(size_t(copies), uint16_t(i + 1))));
  objects.push_back(binaryString("x"));
  return binary(objects);
}

QByteArray CraftedFiles::crossReferencingArchive(int width) {
  // The order of the appends fixes the indexes the references use: 0 is the null placeholder, and
  // the numbers passed to archiveArray and "root" must change with it.
  plist_t objects = plist_new_array();
  plist_array_append_item(objects, plist_new_string("$null"));
  plist_t info = plist_new_dict();
  plist_dict_set_item(info, "$classname", plist_new_string("NSArray"));
  plist_array_append_item(objects, info);                          // 1: the class
  plist_array_append_item(objects, archiveArray(3, width));        // 2: the root list
  plist_array_append_item(objects, archiveArray(4, width));        // 3: the list it repeats
  plist_array_append_item(objects, plist_new_string("repeated"));  // 4
  PlistHandle archive(plist_new_dict());
  plist_dict_set_item(archive.get(), "$archiver", plist_new_string("NSKeyedArchiver"));
  plist_dict_set_item(archive.get(), "$version", plist_new_uint(100000));
  plist_t top = plist_new_dict();
  plist_dict_set_item(top, "root", plist_new_uid(2));
  plist_dict_set_item(archive.get(), "$top", top);
  plist_dict_set_item(archive.get(), "$objects", objects);
  return PlistHandle::toBinary(archive.get());
}

QByteArray CraftedFiles::jpegClaimingSize(const QSize& size) {
  QImage small(16, 16, QImage::Format_RGB32);
  small.fill(Qt::gray);
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  buffer.open(QIODevice::WriteOnly);
  small.save(&buffer, "JPEG", 90);
  // The baseline frame header: marker, length (2), precision (1), height (2), width (2).
  const qsizetype frame = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
  if (frame < 0) return {};
  const auto put = [&jpeg](qsizetype at, int value) {
    jpeg[at] = char(value >> 8);
    jpeg[at + 1] = char(value & 0xFF);
  };
  // Height sits after marker, length and precision (2 + 2 + 1 bytes). Only the header changes, the
  // scan still holds 16 by 16 pixels; a height of 3000 is written 0B B8.
  put(frame + 5, size.height());
  put(frame + 7, size.width());
  return jpeg;
}

QByteArray CraftedFiles::progressiveJpeg(const QSize& size, int extraScans) {
  const QByteArray jpeg = plainJpeg(size, true);
  const std::vector<JpegSegment> segments = jpegSegments(jpeg);
  // The copies go in just before the end marker, so the walk must have reached it.
  if (segments.empty() || segments.back().marker != 0xD9) return {};
  // The smallest scan, with the table it is coded with when one comes just before it.
  size_t smallest = 0;
  // Starting at 1 lets 0 mean that no scan was found, and gives the chosen scan a segment before
  // it to look at.
  for (size_t i = 1; i < segments.size(); ++i) {
    if (segments[i].marker != 0xDA) continue;
    if (!smallest || segments[i].to - segments[i].from < segments[smallest].to - segments[smallest].from)
      smallest = i;
  }
  if (!smallest) return {};
  // 0xC4 defines Huffman tables. A later definition may have replaced this one by the end of the
  // file, so it is repeated with its scan.
  const qsizetype from = segments[smallest - 1].marker == 0xC4 ? segments[smallest - 1].from : segments[smallest].from;
  const QByteArray scan = jpeg.mid(from, segments[smallest].to - from);
  const qsizetype end = segments.back().from;
  return jpeg.left(end) + scan.repeated(extraScans) + jpeg.mid(end);
}

QByteArray CraftedFiles::progressiveJpegClaimingSize(const QSize& size) {
  QByteArray jpeg = plainJpeg(QSize(16, 16), true);
  // FF C2 marks a progressive frame, whose header is laid out like the baseline one.
  const qsizetype frame = jpeg.indexOf(QByteArray("\xFF\xC2", 2));
  if (frame < 0) return {};
  jpeg[frame + 5] = char(size.height() >> 8);
  jpeg[frame + 6] = char(size.height() & 0xFF);
  jpeg[frame + 7] = char(size.width() >> 8);
  jpeg[frame + 8] = char(size.width() & 0xFF);
  return jpeg;
}

QByteArray CraftedFiles::pngWithText(const QSize& size, const QColor& colour, int chunks, int textBytes) {
  QImage plain(size, QImage::Format_ARGB32);
  plain.fill(colour);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  plain.save(&buffer, "PNG");
  // zTXt: a keyword, its end, compression method 0, a zlib stream (qCompress's without its length prefix).
  const QByteArray text = qCompress(QByteArray(textBytes, 'a'), 9).mid(4);
  QByteArray inserted;
  // Each zero is appended to the byte array on its left: the first ends the keyword, the second is
  // the compression method.
  for (int i = 0; i < chunks; ++i) inserted += pngChunk("zTXt", "note" + QByteArray::number(i) + '\0' + '\0' + text);
  // IHDR must stay the first chunk; it takes 25 bytes: length 4, type 4, content 13, checksum 4.
  const qsizetype afterHeader = 8 + 25;  // the signature and the IHDR chunk
  return png.left(afterHeader) + inserted + png.mid(afterHeader);
}

QByteArray CraftedFiles::palettePng(const QSize& size, const QColor& colour) {
  QImage palette(size, QImage::Format_Indexed8);
  palette.setColorTable({colour.rgb(), qRgb(0, 0, 0)});
  // Fills with a palette index, not a colour: entry 0 is `colour`.
  palette.fill(0);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  palette.save(&buffer, "PNG");
  return png;
}

QByteArray CraftedFiles::noisyJpeg(const QSize& size, int quality, quint32 seed) {
  QImage noise(size, QImage::Format_RGB32);
  QRandomGenerator random(seed);
  for (int y = 0; y < noise.height(); ++y) {
    auto* row = reinterpret_cast<quint32*>(noise.scanLine(y));
    // Format_RGB32 expects the top byte to be FF, so only the lower 24 bits are random.
    for (int x = 0; x < noise.width(); ++x) row[x] = 0xFF000000u | (random.generate() & 0xFFFFFFu);
  }
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  buffer.open(QIODevice::WriteOnly);
  noise.save(&buffer, "JPEG", quality);
  return jpeg;
}

QByteArray CraftedFiles::jpegWithExifOrientation(const QImage& stored, int orientation) {
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  buffer.open(QIODevice::WriteOnly);
  stored.save(&buffer, "JPEG", 95);
  // APP1 "Exif": a little-endian TIFF header and one directory entry, the orientation (tag 0x0112, SHORT).
  const char tiff[] = {'I', 'I', 42, 0, 8, 0, 0, 0,  // header, first directory at 8
                       1, 0,                          // one entry
                       0x12, 0x01, 3, 0, 1, 0, 0, 0, char(orientation), 0, 0, 0,
                       0, 0, 0, 0};  // no next directory
  // The explicit length keeps the two zeros that end the Exif identifier.
  QByteArray payload = QByteArray("Exif\0\0", 6) + QByteArray(tiff, sizeof tiff);
  // The length counts itself but not the marker: 6 + 26 bytes of payload give 34, written 00 22.
  const int segmentLength = int(payload.size()) + 2;
  QByteArray app1;
  app1.append(char(0xFF)).append(char(0xE1)).append(char(segmentLength >> 8)).append(char(segmentLength & 0xFF));
  app1.append(payload);
  return jpeg.left(2) + app1 + jpeg.mid(2);  // just after the start-of-image marker
}
