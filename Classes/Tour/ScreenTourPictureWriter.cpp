#include "ScreenTourPictureWriter.h"

#include <QFile>
#include <QImageWriter>
#include <QMutexLocker>
#include <QThread>
#include <algorithm>
#include <utility>

ScreenTourPictureWriter::ScreenTourPictureWriter() {
  // The tour's own thread renders the next picture meanwhile.
  workers_.setMaxThreadCount(std::max(1, QThread::idealThreadCount() - 1));
}

ScreenTourPictureWriter::~ScreenTourPictureWriter() { finish(); }

bool ScreenTourPictureWriter::write(const QImage& picture, const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.close();
  queueSlots_.acquire();
  workers_.start([this, picture, path] {
    encode(picture, path);
    queueSlots_.release();
  });
  return true;
}

void ScreenTourPictureWriter::encode(const QImage& picture, const QString& path) {
  // As QImage::save writes it, so the files match a synchronous save byte for byte.
  QImageWriter writer(path, "PNG");
  if (writer.write(picture)) return;
  QMutexLocker locker(&failedLock_);
  failed_.append(path);
}

QStringList ScreenTourPictureWriter::finish() {
  workers_.waitForDone();
  QMutexLocker locker(&failedLock_);
  return std::exchange(failed_, {});
}
