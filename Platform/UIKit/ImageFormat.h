#pragma once
// The format a picture's bytes or name give, so that Qt reads it with that format's handler alone
// (PictureReader::readStored): a reader left to probe asks every image plugin whether it reads the picture (a PNG
// included, which Qt reads itself), and that loads them all, libjpeg with them, before the first frame.

#include <QByteArray>
#include <QString>

class ImageFormat {
public:
  ImageFormat() = delete;

  // "png", "jpeg" or "gif" when the bytes begin as such a file does; empty otherwise.
  static QByteArray ofData(const QByteArray& data);
  // The file name's suffix, lower case.
  static QByteArray ofFileName(const QString& path);
};
