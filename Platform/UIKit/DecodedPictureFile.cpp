#include "DecodedPictureFile.h"

#include <QColorSpace>
#include <QFile>
#include <QSaveFile>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kPixelFileMagic[8] = {'V', 'L', 'P', 'I', 'X', 'E', 'L', '2'};
constexpr int kPaletteSize = 256;

// Little-endian on disk after the magic: width, height, format, colour count, the scale as a double's bits.
struct PixelFileHeader {
  quint32 width = 0;
  quint32 height = 0;
  quint32 format = 0;
  quint32 colorCount = 0;
  double scale = 0;
};

bool isPixelFileFormat(quint32 format) {
  return format == QImage::Format_Indexed8 || format == QImage::Format_Alpha8 || format == QImage::Format_RGB32 ||
         format == QImage::Format_ARGB32 || format == QImage::Format_ARGB32_Premultiplied;
}

// QImage's own line length: whole 32-bit words.
qint64 pixelFileLineBytes(quint32 format, quint32 width) {
  const qint64 depth = format == QImage::Format_Indexed8 || format == QImage::Format_Alpha8 ? 8 : 32;
  return (qint64(width) * depth + 31) / 32 * 4;
}

QByteArray pixelFileHeaderBytes(const PixelFileHeader& header) {
  QByteArray bytes(DecodedPictureFile::kHeaderBytes, '\0');
  char* out = bytes.data();
  std::memcpy(out, kPixelFileMagic, sizeof kPixelFileMagic);
  qToLittleEndian<quint32>(header.width, out + 8);
  qToLittleEndian<quint32>(header.height, out + 12);
  qToLittleEndian<quint32>(header.format, out + 16);
  qToLittleEndian<quint32>(header.colorCount, out + 20);
  quint64 scaleBits = 0;
  std::memcpy(&scaleBits, &header.scale, sizeof scaleBits);
  qToLittleEndian<quint64>(scaleBits, out + 24);
  return bytes;
}

// The header of `length` bytes of file, when every size in it agrees with that length.
std::optional<PixelFileHeader> parsedPixelFileHeader(const uchar* bytes, qint64 length) {
  if (length < DecodedPictureFile::kHeaderBytes || std::memcmp(bytes, kPixelFileMagic, sizeof kPixelFileMagic) != 0)
    return {};
  PixelFileHeader header;
  header.width = qFromLittleEndian<quint32>(bytes + 8);
  header.height = qFromLittleEndian<quint32>(bytes + 12);
  header.format = qFromLittleEndian<quint32>(bytes + 16);
  header.colorCount = qFromLittleEndian<quint32>(bytes + 20);
  const quint64 scaleBits = qFromLittleEndian<quint64>(bytes + 24);
  std::memcpy(&header.scale, &scaleBits, sizeof scaleBits);
  const auto validSide = [](quint32 side) { return side > 0 && side <= quint32(DecodedPictureFile::kMaximumSide); };
  if (!validSide(header.width) || !validSide(header.height) || !isPixelFileFormat(header.format)) return {};
  const bool palette = header.format == QImage::Format_Indexed8;
  if (palette ? header.colorCount == 0 || header.colorCount > kPaletteSize : header.colorCount != 0) return {};
  const qint64 pixelBytes = pixelFileLineBytes(header.format, header.width) * header.height;
  if (length != DecodedPictureFile::kHeaderBytes + qint64(header.colorCount) * 4 + pixelBytes) return {};
  return header;
}

bool isOlderThan(const struct stat& file, const QString& than) {
  struct stat other {};
  if (::stat(QFile::encodeName(than).constData(), &other) != 0) return false;
  if (file.st_mtim.tv_sec != other.st_mtim.tv_sec) return file.st_mtim.tv_sec < other.st_mtim.tv_sec;
  return file.st_mtim.tv_nsec < other.st_mtim.tv_nsec;
}

struct PixelFileMapping {
  void* address;
  size_t length;
};

void unmapPixelFile(void* info) {
  auto* mapping = static_cast<PixelFileMapping*>(info);
  ::munmap(mapping->address, mapping->length);
  delete mapping;
}

// A pixel file mapped whole, with its header and a palette's colours read rather than mapped: a fault on a mapping
// brings in the whole folio the page cache holds (up to 2 MiB of a file written in one piece), so a picture that is
// mapped but never drawn must leave its pages alone.
struct MappedPixelFile {
  PixelFileMapping mapping;
  PixelFileHeader header;
  QByteArray colors;  // the palette's entries as stored
};

// The file mapped read-only, when it is a regular file not older than `source` whose header agrees with its length
// and gives `scale`.
std::optional<MappedPixelFile> mappedPixelFile(const QString& path, const QString& source, double scale) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  struct stat info {};
  std::optional<PixelFileHeader> header;
  QByteArray head(DecodedPictureFile::kHeaderBytes + 4 * kPaletteSize, '\0');
  qint64 headBytes = 0;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && !isOlderThan(info, source)) {
    headBytes = ::pread(fd, head.data(), size_t(head.size()), 0);
    if (headBytes >= DecodedPictureFile::kHeaderBytes)
      header = parsedPixelFileHeader(reinterpret_cast<const uchar*>(head.constData()), qint64(info.st_size));
  }
  void* address = MAP_FAILED;
  if (header && header->scale == scale && headBytes >= DecodedPictureFile::kHeaderBytes + 4 * header->colorCount)
    address = ::mmap(nullptr, size_t(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
  ::close(fd);
  if (address == MAP_FAILED) return {};
  return MappedPixelFile{{address, size_t(info.st_size)},
                         *header,
                         head.mid(DecodedPictureFile::kHeaderBytes, 4 * qsizetype(header->colorCount))};
}

// The file's colours, then opaque black up to a full palette.
QList<QRgb> pixelFilePalette(const uchar* entries, quint32 count) {
  QList<QRgb> colors(kPaletteSize, qRgb(0, 0, 0));
  for (quint32 i = 0; i < count; ++i) colors[qsizetype(i)] = qFromLittleEndian<quint32>(entries + 4 * i);
  return colors;
}

// Whether every pixel is black at some alpha: such a pixel is the same premultiplied or not, and its alpha alone
// says it.
bool isBlackThroughAlpha(const QImage& picture) {
  for (int y = 0; y < picture.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
    if (std::any_of(line, line + picture.width(), [](QRgb pixel) { return (pixel & RGB_MASK) != 0; })) return false;
  }
  return true;
}

}  // namespace

// "@2x" or "@3x" ending the name, before an extension of ASCII letters if there is one. Read by hand: every
// resource picture of a launch asks, and a regular expression compiled then costs more than the reading.
double DecodedPictureFile::scaleOfFileName(const QString& path) {
  const QStringView name(path);
  qsizetype end = name.size();
  const qsizetype dot = name.lastIndexOf(u'.');
  const auto isLetter = [](QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); };
  if (dot >= 0 && dot + 1 < name.size() && std::all_of(name.begin() + dot + 1, name.end(), isLetter)) end = dot;
  if (end < 3 || name[end - 3] != u'@' || name[end - 1] != u'x') return 1.0;
  const QChar digit = name[end - 2];
  return digit == u'2' ? 2.0 : digit == u'3' ? 3.0 : 1.0;
}

bool DecodedPictureFile::canStore(const QImage& picture) {
  if (picture.isNull() || picture.width() > kMaximumSide || picture.height() > kMaximumSide) return false;
  if (picture.colorSpace().isValid() || !isPixelFileFormat(picture.format())) return false;
  return picture.format() != QImage::Format_Indexed8 ||
         (picture.colorCount() > 0 && picture.colorCount() <= kPaletteSize);
}

QImage DecodedPictureFile::compacted(const QImage& picture) {
  if (picture.format() != QImage::Format_ARGB32 || picture.colorSpace().isValid() || !isBlackThroughAlpha(picture))
    return picture;
  return picture.convertToFormat(QImage::Format_Alpha8);
}

QImage DecodedPictureFile::expanded(const QImage& picture) {
  return picture.format() == QImage::Format_Alpha8 ? picture.convertToFormat(QImage::Format_ARGB32) : picture;
}

QByteArray DecodedPictureFile::encode(const QImage& picture, double scale) {
  if (!canStore(picture)) return {};
  const auto format = quint32(picture.format());
  const auto colors = quint32(picture.format() == QImage::Format_Indexed8 ? picture.colorCount() : 0);
  QByteArray bytes = pixelFileHeaderBytes({quint32(picture.width()), quint32(picture.height()), format, colors, scale});
  for (QRgb color : picture.colorTable().first(colors)) {
    char entry[4];
    qToLittleEndian<quint32>(color, entry);
    bytes.append(entry, sizeof entry);
  }
  const qsizetype lineBytes = pixelFileLineBytes(format, quint32(picture.width()));
  const qsizetype usedBytes = qsizetype(picture.width()) * (picture.depth() / 8);
  for (int line = 0; line < picture.height(); ++line) {
    // A line's padding is written as zeros, not as whatever the picture's memory held.
    bytes.append(reinterpret_cast<const char*>(picture.constScanLine(line)), usedBytes);
    bytes.append(lineBytes - usedBytes, '\0');
  }
  return bytes;
}

bool DecodedPictureFile::write(const QString& path, const QImage& picture, double scale) {
  const QByteArray bytes = encode(picture, scale);
  if (bytes.isEmpty()) return false;
  QSaveFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

QImage DecodedPictureFile::map(const QString& path, const QString& source, double scale) {
  const std::optional<MappedPixelFile> file = mappedPixelFile(path, source, scale);
  if (!file) return {};
  const PixelFileHeader& header = file->header;
  auto* owned = new PixelFileMapping(file->mapping);
  const uchar* pixels = static_cast<const uchar*>(owned->address) + kHeaderBytes + 4 * header.colorCount;
  const auto format = QImage::Format(header.format);
  // Over const bytes: any change to the picture copies it first, so the mapping is never written.
  QImage picture(pixels, int(header.width), int(header.height), pixelFileLineBytes(header.format, header.width), format,
                 &unmapPixelFile, owned);
  if (picture.isNull()) {
    unmapPixelFile(owned);
    return {};
  }
  if (format == QImage::Format_Indexed8)
    picture.setColorTable(
        pixelFilePalette(reinterpret_cast<const uchar*>(file->colors.constData()), header.colorCount));
  return picture;
}
