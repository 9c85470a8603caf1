#pragma once
// The sample server draws its pictures and portraits itself and serves them in one form, PNG.

#include <QByteArray>
#include <QImage>

class SamplePicture {
public:
  SamplePicture() = delete;

  // The image's PNG bytes; empty for a null image.
  static QByteArray png(const QImage& image);
};
