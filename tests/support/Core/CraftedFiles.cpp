#include "CraftedFiles.h"

#include <QBuffer>

#include "Foundation/PlistHandle.h"

namespace {

void appendBigEndian(QByteArray& out, uint64_t value, int size) {
  for (int i = size - 1; i >= 0; --i) out.append(char((value >> (8 * i)) & 0xff));
}

// The marker of a collection or string with its count, the count in a following integer past 14.
QByteArray markerWithCount(uchar type, uint64_t count) {
  QByteArray out;
  if (count < 15) {
    out.append(char((type << 4) | count));
  } else {
    out.append(char((type << 4) | 0x0f));
    out.append(char(0x13));  // an eight-byte integer
    appendBigEndian(out, count, 8);
  }
  return out;
}

plist_t archiveArray(uint64_t element, int copies) {
  plist_t array = plist_new_dict();
  plist_t refs = plist_new_array();
  for (int i = 0; i < copies; ++i) plist_array_append_item(refs, plist_new_uid(element));
  plist_dict_set_item(array, "NS.objects", refs);
  plist_dict_set_item(array, "$class", plist_new_uid(1));
  return array;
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
    offsets.push_back(uint64_t(out.size()));
    out += object;
  }
  const uint64_t tableOffset = uint64_t(out.size());
  for (uint64_t offset : offsets) appendBigEndian(out, offset, 4);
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
  for (int i = 0; i < depth; ++i) objects.push_back(binaryArray({uint16_t(i + 1)}));
  objects.push_back(binaryString(QByteArray()));
  return binary(objects);
}

QByteArray CraftedFiles::expandingBinary(int levels, int copies) {
  std::vector<QByteArray> objects;
  for (int i = 0; i < levels; ++i)
    objects.push_back(binaryArray(std::vector<uint16_t>(size_t(copies), uint16_t(i + 1))));
  objects.push_back(binaryString("x"));
  return binary(objects);
}

QByteArray CraftedFiles::crossReferencingArchive(int width) {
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
  put(frame + 5, size.height());
  put(frame + 7, size.width());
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
  QByteArray payload = QByteArray("Exif\0\0", 6) + QByteArray(tiff, sizeof tiff);
  const int segmentLength = int(payload.size()) + 2;
  QByteArray app1;
  app1.append(char(0xFF)).append(char(0xE1)).append(char(segmentLength >> 8)).append(char(segmentLength & 0xFF));
  app1.append(payload);
  return jpeg.left(2) + app1 + jpeg.mid(2);  // just after the start-of-image marker
}
