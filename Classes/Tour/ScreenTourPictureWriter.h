#pragma once
// Writes the picture tour's PNG files on worker threads while the tour goes on: encoding a full-screen picture
// costs more than taking most steps.
//
// Contract: `write` makes the file at once, so a path that cannot be written fails the step that asked, as a
// synchronous save did; the picture is then encoded exactly as QImage::save encodes it. At most kQueueLimit
// pictures wait (about 4 MB each); `write` waits for a worker beyond that. `finish` returns once every queued file
// is complete, naming those whose encoding failed; the destructor finishes too.

#include <QImage>
#include <QMutex>
#include <QSemaphore>
#include <QString>
#include <QStringList>
#include <QThreadPool>

class ScreenTourPictureWriter {
public:
  static constexpr int kQueueLimit = 16;

  ScreenTourPictureWriter();
  ~ScreenTourPictureWriter();
  ScreenTourPictureWriter(const ScreenTourPictureWriter&) = delete;
  ScreenTourPictureWriter& operator=(const ScreenTourPictureWriter&) = delete;

  // False when the file cannot be made; then nothing is queued.
  bool write(const QImage& picture, const QString& path);
  // Waits for every queued picture; the paths that could not be written, in the order they finished.
  QStringList finish();

private:
  void encode(const QImage& picture, const QString& path);

  QThreadPool workers_;
  QSemaphore queueSlots_{kQueueLimit};
  QMutex failedLock_;
  QStringList failed_;
};
