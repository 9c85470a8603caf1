#pragma once
// What a picture's bytes say of it before anything is decoded: its format and size, and what a decoder spends on
// it besides the picture it returns. Any thread.
// - A JPEG's markers are walked to its end. Its components and their sampling give the coefficient buffers that a
//   progressive (or otherwise many-scan) picture makes the decoder hold for the whole picture, whatever the size
//   it is decoded at; its scans give the passes the decoder makes over those blocks.
// - A PNG's chunks are walked too. Only the header, palette, transparency and image data make its pixels:
//   pixelBytes() leaves out the rest (text, compressed text, colour profiles, frames of an animation), which a
//   decoder would otherwise inflate and keep beside the pixels.
// - Other formats give their size through Qt's reader (which, unless it is a GIF, asks every image plugin) and
//   are taken to be decoded whole at four bytes a pixel.
// A picture whose size cannot be told has an empty size.

#include <QByteArray>
#include <QSize>
#include <QVector>

class PictureHeader {
public:
  enum class Format { Unknown, Jpeg, Png, Other };

  explicit PictureHeader(const QByteArray& bytes);

  Format format() const { return format_; }
  // The name of Qt's handler for it ("jpeg", "png", "gif"); empty when Qt must tell it from the content.
  QByteArray handlerName() const { return handlerName_; }
  // As stored, before the picture's own orientation turns it.
  QSize size() const { return size_; }
  qint64 pixels() const { return qint64(size_.width()) * size_.height(); }
  // Whether the decoder reads the picture at a fraction of its size as it goes (a JPEG), rather than whole.
  bool decodesScaled() const { return format_ == Format::Jpeg; }

  // Memory the decoder holds besides the picture it returns, when that is `decoded` pixels: a JPEG's coefficient
  // buffers and the picture it draws before the last scaling step; for any other format, the whole picture
  // when it is returned smaller.
  qint64 workingBytes(const QSize& decoded) const;
  // The 8 x 8 blocks the decoder goes over, each scan counted over the blocks it covers; for formats decoded
  // whole, one block for each 64 pixels.
  qint64 scanBlocks() const;

  // The bytes to decode: a PNG with only the chunks that make its pixels, anything else as it is.
  QByteArray pixelBytes(const QByteArray& bytes) const;

private:
  struct Component {
    int id = 0;
    int horizontal = 1;
    int vertical = 1;
    qint64 columns = 0;  // blocks across and down, as the decoder lays them out
    qint64 rows = 0;
  };
  struct Span {
    qsizetype from = 0;
    qsizetype length = 0;
  };

  void readJpeg(const QByteArray& bytes);
  bool readFrame(const uchar* segment, qsizetype length, uchar marker);
  void countScan(const uchar* segment, qsizetype length);
  void readPng(const QByteArray& bytes);
  void readOther(const QByteArray& bytes);

  Format format_ = Format::Unknown;
  QByteArray handlerName_;
  QSize size_;
  // JPEG
  QVector<Component> components_;
  bool manyScans_ = false;
  qint64 scanBlocks_ = 0;
  // PNG
  int bytesPerPixel_ = 4;
  QVector<Span> pixelChunks_;
  bool onlyPixelChunks_ = true;
};
