#pragma once
// Pictures from outside (downloads, messages, uploads to the content server, the album, files in the sandbox)
// decoded within bounds, for the program and the content server alike. Any thread; the caller chooses which, and
// a picture that may be large is read off the main thread and off the thread that answers requests.
// - The header decides before a pixel is decoded (PictureHeader): a picture of more than `maxPixels`, or of no
//   size, is refused, and so is one whose decoder would hold more than `maxWorkingBytes` besides the picture it
//   returns (a progressive JPEG's coefficients for the whole picture, whatever the size it is decoded at) or
//   whose scans would go over more than `maxScanBlocks` blocks in all (thousands of empty scans).
// - A PNG is decoded from the chunks that make its pixels: its text and profiles are never inflated.
// - One larger than the size it is shown at is decoded at about that size (a JPEG small from the start, other
//   formats whole and then made smaller a band of rows at a time), covering it in its own proportions; never
//   enlarged, and never over kMaxDecodedPixels however it is shown.
// - A picture of one bit a pixel comes in four, so that a copy made smaller keeps its two colours.
// - Qt's own allocation limit agrees: it refuses no picture of up to kMaxPixels.
// Orientation follows the picture: the size shown is the upright picture's.

#include "PictureHeader.h"

#include <QByteArray>
#include <QImage>
#include <QImageIOHandler>
#include <QSize>
#include <QString>

class PictureReader {
public:
  // 64 megapixels: a phone's largest photographs, which its camera takes at 48 to 50.
  static constexpr qint64 kMaxPixels = qint64(8192) * 8192;
  // 16 megapixels, 64 MiB of decoded pixels, for a long strip shown across a narrow view.
  static constexpr qint64 kMaxDecodedPixels = qint64(4096) * 4096;
  // 128 MiB: a whole 32-megapixel picture at four bytes a pixel, the coefficients of a progressive photo of
  // 44 megapixels (22 when its colours are not subsampled).
  static constexpr qint64 kMaxWorkingBytes = qint64(128) * 1024 * 1024;
  // 16 Mi blocks: a progressive 16-megapixel photo's scans go over about 2.5 Mi; each block a scan goes over
  // costs a decoder tens of nanoseconds to a microsecond.
  static constexpr qint64 kMaxScanBlocks = qint64(16) * 1024 * 1024;

  struct Bounds {
    qint64 maxPixels = kMaxPixels;
    qint64 maxWorkingBytes = kMaxWorkingBytes;
    qint64 maxScanBlocks = kMaxScanBlocks;
  };

  // Pixels as the file stores them, and the turn that shows them upright.
  struct Stored {
    QImage pixels;
    QImageIOHandler::Transformations turn = QImageIOHandler::TransformationNone;
  };

  PictureReader() = delete;

  // The upright picture for `shown` (device pixels; empty: the bounds alone); null when refused or unreadable.
  static QImage read(const QByteArray& bytes, const QSize& shown = {});
  static QImage read(const QByteArray& bytes, const QSize& shown, const Bounds& bounds);
  // The same with the header already read from `bytes`.
  static QImage read(const QByteArray& bytes, const PictureHeader& header, const QSize& shown);
  static QImage readFile(const QString& path, const QSize& shown = {});
  // Read only as `format` when one is given; the turn is left to the caller.
  static Stored readStored(const QByteArray& bytes, const QByteArray& format = {});

  // Whether a picture of this size (from its header) may be decoded at all.
  static bool isAcceptable(const QSize& size);
  // The size a picture stored at `size` is decoded at for `shown` (in the same orientation), device pixels.
  static QSize decodedSize(const QSize& size, const QSize& shown);
};
