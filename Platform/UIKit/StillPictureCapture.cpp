/*
 * Reads the file anew for each delivery and answers through the client's handlers, posted with
 * dispatchAsyncMain. Construction posts one viewfinder frame, already turned upright; each capture
 * posts a read that hands over the stored pixels and their orientation apart. A null image goes to
 * the failed handler with the reader's error.
 */
#include "StillPictureCapture.h"

#include "Foundation/RunLoop.h"

#include <QImageReader>

namespace {
struct StoredPicture {
  QImage pixels;
  QImageIOHandler::Transformations upright = QImageIOHandler::TransformationNone;
  QString error;
};

StoredPicture readStored(const QString& path) {
  QImageReader reader(path);
  // Leaves the pixels as stored, so the receiver of `upright` has to apply it.
  reader.setAutoTransform(false);
  StoredPicture picture;
  picture.pixels = reader.read();
  picture.upright = reader.transformation();
  if (picture.pixels.isNull()) picture.error = QStringLiteral("still picture %1: %2").arg(path, reader.errorString());
  return picture;
}
}  // namespace

StillPictureCapture::StillPictureCapture(const QString& path, Client client)
    : path_(path), client_(std::move(client)) {
  // The weak pointer drops the frame if this object is gone when the post runs.
  dispatchAsyncMain([weak = weakFactory_.weakPtr()] {
    if (weak) weak->deliverFrame();
  });
}

void StillPictureCapture::deliverFrame() {
  QImageReader reader(path_);
  reader.setAutoTransform(true);
  const QImage frame = reader.read();
  if (frame.isNull()) {
    if (client_.failed) client_.failed(QStringLiteral("still picture %1: %2").arg(path_, reader.errorString()));
    return;
  }
  if (client_.frame) client_.frame(frame);
}

void StillPictureCapture::capture() {
  dispatchAsyncMain([weak = weakFactory_.weakPtr()] {
    if (!weak) return;
    const StoredPicture picture = readStored(weak->path_);
    if (!picture.error.isEmpty()) {
      if (weak->client_.failed) weak->client_.failed(picture.error);
      return;
    }
    if (weak->client_.captured) weak->client_.captured(picture.pixels, picture.upright);
  });
}
