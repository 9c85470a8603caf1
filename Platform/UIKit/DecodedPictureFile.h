#pragma once
// A picture stored as the pixels the drawing uses, so that a launch maps its resource pictures instead of decoding
// them: a 32-byte header (magic, width, height, format, scale), then the lines, 4 bytes a pixel without padding.
// The build writes one for each resource PNG (tools/PixelPack, see Bundle::storedPixelsPath); the pages of a
// mapped picture are the file's, shared and never written. It depends on Qt Gui alone, so that the build's converter
// compiles it as well.

#include <QImage>
#include <QString>

class DecodedPictureFile {
public:
  DecodedPictureFile() = delete;

  static constexpr int kHeaderBytes = 32;
  // Larger sides are refused on reading, so that no size in the header can overflow.
  static constexpr int kMaximumSide = 1 << 15;

  // The scale a picture's file name gives it: "icon@2x.png" is 2, "icon.png" 1.
  static double scaleOfFileName(const QString& path);
  // Premultiplied ARGB32 for a picture with an alpha channel, RGB32 for an opaque one.
  static QImage::Format storedFormat(const QImage& picture);
  // The file's bytes for `picture` (upright) at `scale`; empty for a null picture or one too large.
  static QByteArray encode(const QImage& picture, double scale);
  // Writes the whole file or leaves the previous one.
  static bool write(const QString& path, const QImage& picture, double scale);
  // The picture over the mapped file, unmapped when its last copy goes. A null image when the file is missing,
  // older than `source` (the file it was made from), of another scale than `scale`, or malformed: a wrong magic,
  // format or side, or a length other than the header's sizes give.
  static QImage map(const QString& path, const QString& source, double scale);
};
