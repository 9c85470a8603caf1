#include "DecodedPictureFile.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QtEndian>
#include <cmath>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kPixelFileMagic[8] = {'V', 'L', 'P', 'I', 'X', 'E', 'L', '1'};

// Little-endian on disk: magic, width, height, format, a zero word, the scale as a double's bits.
struct PixelFileHeader {
  quint32 width = 0;
  quint32 height = 0;
  quint32 format = 0;
  double scale = 0;
};

bool isPixelFileFormat(quint32 format) {
  return format == QImage::Format_ARGB32_Premultiplied || format == QImage::Format_RGB32;
}

QByteArray pixelFileHeaderBytes(const PixelFileHeader& header) {
  QByteArray bytes(DecodedPictureFile::kHeaderBytes, '\0');
  char* out = bytes.data();
  std::memcpy(out, kPixelFileMagic, sizeof kPixelFileMagic);
  qToLittleEndian<quint32>(header.width, out + 8);
  qToLittleEndian<quint32>(header.height, out + 12);
  qToLittleEndian<quint32>(header.format, out + 16);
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
  const quint64 scaleBits = qFromLittleEndian<quint64>(bytes + 24);
  std::memcpy(&header.scale, &scaleBits, sizeof scaleBits);
  const auto validSide = [](quint32 side) { return side > 0 && side <= quint32(DecodedPictureFile::kMaximumSide); };
  if (!validSide(header.width) || !validSide(header.height) || !isPixelFileFormat(header.format)) return {};
  const qint64 pixelBytes = qint64(header.width) * header.height * 4;
  if (length != DecodedPictureFile::kHeaderBytes + pixelBytes) return {};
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

// The whole file mapped read-only, when it is a regular file not older than `source`.
std::optional<PixelFileMapping> mappedPixelFile(const QString& path, const QString& source) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  struct stat info {};
  void* address = MAP_FAILED;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= DecodedPictureFile::kHeaderBytes &&
      !isOlderThan(info, source))
    address = ::mmap(nullptr, size_t(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
  ::close(fd);
  if (address == MAP_FAILED) return {};
  return PixelFileMapping{address, size_t(info.st_size)};
}

}  // namespace

double DecodedPictureFile::scaleOfFileName(const QString& path) {
  static const QRegularExpression suffix(QStringLiteral("@([23])x(\\.[A-Za-z]+)?$"));
  const auto match = suffix.match(path);
  return match.hasMatch() ? match.captured(1).toDouble() : 1.0;
}

QImage::Format DecodedPictureFile::storedFormat(const QImage& picture) {
  return picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
}

QByteArray DecodedPictureFile::encode(const QImage& picture, double scale) {
  if (picture.isNull() || picture.width() > kMaximumSide || picture.height() > kMaximumSide) return {};
  const QImage pixels = picture.convertToFormat(storedFormat(picture));
  const PixelFileHeader header{quint32(pixels.width()), quint32(pixels.height()), quint32(pixels.format()), scale};
  QByteArray bytes = pixelFileHeaderBytes(header);
  const qsizetype lineBytes = qsizetype(pixels.width()) * 4;
  bytes.reserve(kHeaderBytes + lineBytes * pixels.height());
  for (int line = 0; line < pixels.height(); ++line)
    bytes.append(reinterpret_cast<const char*>(pixels.constScanLine(line)), lineBytes);
  return bytes;
}

bool DecodedPictureFile::write(const QString& path, const QImage& picture, double scale) {
  const QByteArray bytes = encode(picture, scale);
  if (bytes.isEmpty()) return false;
  QSaveFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

QImage DecodedPictureFile::map(const QString& path, const QString& source, double scale) {
  const std::optional<PixelFileMapping> mapping = mappedPixelFile(path, source);
  if (!mapping) return {};
  const auto* bytes = static_cast<const uchar*>(mapping->address);
  const std::optional<PixelFileHeader> header = parsedPixelFileHeader(bytes, qint64(mapping->length));
  if (!header || header->scale != scale) {
    ::munmap(mapping->address, mapping->length);
    return {};
  }
  auto* owned = new PixelFileMapping(*mapping);
  // Over const bytes: any change to the picture copies it first, so the mapping is never written.
  QImage picture(bytes + kHeaderBytes, int(header->width), int(header->height), qsizetype(header->width) * 4,
                 QImage::Format(header->format), &unmapPixelFile, owned);
  if (picture.isNull()) unmapPixelFile(owned);
  return picture;
}
