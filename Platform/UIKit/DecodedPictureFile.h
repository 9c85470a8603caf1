#pragma once
// A picture stored as the pixels its file decodes to, so that a launch maps its resource pictures instead of
// decoding them: a 32-byte header (magic, width, height, format, colour count, scale), the colour table of a
// palette picture, then the lines as QImage lays them out. The picture keeps the format the reader gave it (a
// palette, ARGB32 or RGB32), so it draws and converts exactly as the decoded one, but for a shade (black at varying
// alpha), kept as its alpha alone in a quarter of the bytes (see compacted). The build writes one for each resource
// picture (tools/PixelPack, see Bundle::storedPixelsPath); the pages of a mapped picture are the file's, shared and
// never written. It depends on Qt Gui alone, so that the build's converter compiles it as well.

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
  // `picture` in the smallest format that holds its very pixels: an ARGB32 picture all of whose pixels are black
  // at some alpha as Alpha8, any other as it is. Qt draws, converts and reads that Alpha8 picture as the ARGB32
  // one, but its smooth scaling by painting (QImage::scaled to more than half the size) paints into an Alpha8
  // bitmap at another precision, a step apart at some pixels: scale the expanded picture.
  static QImage compacted(const QImage& picture);
  // What compacted took: an Alpha8 picture as ARGB32, any other as it is.
  static QImage expanded(const QImage& picture);
  // Whether `picture` can be stored as it is: a palette of 8 bits, Alpha8, ARGB32 (premultiplied or not) or RGB32,
  // no colour space (a stored picture has none) and no side over the maximum.
  static bool canStore(const QImage& picture);
  // The file's bytes for `picture` at `scale`; empty for a picture that cannot be stored.
  static QByteArray encode(const QImage& picture, double scale);
  // Writes the whole file or leaves the previous one.
  static bool write(const QString& path, const QImage& picture, double scale);
  // The picture over the mapped file, unmapped when its last copy goes; the header and palette are read from the
  // file, so that the mapping's pages come in only as pixels are read. A null image when the file is missing,
  // older than `source` (the file it was made from), of another scale than `scale`, or malformed: a wrong magic,
  // format, side or colour count, or a length other than the header's sizes give. A palette is completed to 256
  // colours (opaque black), so that no pixel of a damaged file indexes past it.
  static QImage map(const QString& path, const QString& source, double scale);
};
