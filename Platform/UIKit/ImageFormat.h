#pragma once
// The format a picture's bytes or name give, so that Qt reads it with that format's handler alone: a reader left
// to probe asks every image plugin whether it reads the picture (a PNG included, which Qt reads itself), and that
// loads them all, libjpeg with them, before the first frame.

#include <QByteArray>
#include <QString>

class QImageReader;

class ImageFormat {
public:
  ImageFormat() = delete;

  // "png", "jpeg" or "gif" when the bytes begin as such a file does; empty otherwise.
  static QByteArray ofData(const QByteArray& data);
  // The file name's suffix, lower case.
  static QByteArray ofFileName(const QString& path);
  // Makes the reader use that format's handler and nothing else; a reader of bytes that are not of that format
  // reads nothing, so the caller reads them again with probing. An empty format leaves the reader probing.
  static void readOnlyAs(QImageReader& reader, const QByteArray& format);
};
