#pragma once
// Damaged and crafted files, made in code, of the kinds an attacker or a failing disk could leave in the sandbox:
// property lists nested far too deep, binary property lists whose objects refer to the same objects until they
// expand past memory, keyed archives whose lists refer to one another many times, and pictures that cost their
// decoder far more than their size says.

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>
#include <cstdint>
#include <vector>

class CraftedFiles {
public:
  CraftedFiles() = delete;

  // "<plist><array>" nested `depth` times around an empty string.
  static QByteArray deepXml(int depth);

  // A binary property list of the given encoded objects (see the object makers), the top one first unless told.
  static QByteArray binary(const std::vector<QByteArray>& objects, uint64_t top = 0);
  // Objects of a binary property list with two-byte references.
  static QByteArray binaryArray(const std::vector<uint16_t>& refs);
  static QByteArray binaryString(const QByteArray& ascii);
  // Arrays each holding the next one, `depth` of them, around an empty string.
  static QByteArray deepBinary(int depth);
  // `levels` arrays each referring to the next one `copies` times: a file of a few hundred bytes that expands to
  // copies^levels values.
  static QByteArray expandingBinary(int levels, int copies);

  // A keyed archive whose root list refers `width` times to a second list, which refers `width` times to one
  // string: width^2 values once decoded, from a file of a few kilobytes.
  static QByteArray crossReferencingArchive(int width);

  // A JPEG of a few hundred bytes whose header claims `size` (at most 65535 a side): its scan ends early, which the
  // decoder fills with grey as it reads, and reports as a warning of Qt's JPEG reader on the decoding thread.
  static QByteArray jpegClaimingSize(const QSize& size);
  // A progressive JPEG of a plain picture of `size` (its colours at a quarter of the pixels, as cameras store
  // them) with its smallest scan, which changes nothing, repeated `extraScans` times more before its end: each
  // makes a decoder go over that component's blocks once again.
  static QByteArray progressiveJpeg(const QSize& size, int extraScans = 0);
  // A progressive JPEG of a few hundred bytes whose header claims `size`.
  static QByteArray progressiveJpegClaimingSize(const QSize& size);
  // A PNG of one colour carrying `chunks` compressed text chunks, each inflating to `textBytes`, before its pixels.
  static QByteArray pngWithText(const QSize& size, const QColor& colour, int chunks, int textBytes);
  // A palette PNG of one colour, which Qt decodes at a byte a pixel.
  static QByteArray palettePng(const QSize& size, const QColor& colour);
  // A JPEG of random pixels drawn from `seed`, which hardly compress: a photo of many bytes for its size.
  static QByteArray noisyJpeg(const QSize& size, int quality, quint32 seed);
  // `stored` as a JPEG whose EXIF says how to turn it upright (1 to 8), as a phone's camera saves a shot.
  static QByteArray jpegWithExifOrientation(const QImage& stored, int orientation);
};
